#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/anim/StateBehaviour.h"

namespace tuko {

// On each entry of its state, moves an integer parameter to another of its _range values
// (never the same one), so the animator picks a different variant each time.
class SetParameterIndex : public engine::StateBehaviour {
public:
    SetParameterIndex(std::string parameterName, std::int32_t range);

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;

    const std::string& ParameterName() const { return _parameterName; }
    std::int32_t Range() const { return _range; }

private:
    std::string _parameterName;
    std::int32_t _range = 2;  // at least two, or there is no other value to move to
    std::int32_t _parameterHash = 0;
};

}  // namespace tuko
