#pragma once

#include <cstdint>
#include <string_view>

namespace tuko::engine {

class Animator;

struct AnimatorStateInfo {
    std::int32_t shortNameHash = 0;
    std::string_view name;
    float length = 0.0f;  // seconds of one pass
};

// Code attached to an animator state, one instance per animator (so it may keep counts).
// Enter runs when a transition into the state starts or Play jumps to it; exit when the
// state stops playing.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

}  // namespace tuko::engine
