#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateBehaviour.h"

namespace tuko::engine {

// The stable 32-bit hash animators use for state and parameter names (FNV-1a).
constexpr std::int32_t AnimatorHash(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h = (h ^ static_cast<std::uint8_t>(c)) * 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

enum class AnimatorParameterType : std::uint8_t { Trigger, Bool, Int };

enum class ConditionMode : std::uint8_t {
    If,        // trigger set, or bool true
    IfNot,     // bool false
    Equals,    // int == threshold
    NotEqual,
    Greater,
    Less,
};

// The shared description of a state machine: parameters, states with their clips and
// behaviours, and transitions. Build it in order (parameters, states, then transitions);
// a name that is not there yet is reported and the piece left out. Animators borrow it.
//
//   AnimatorController c;
//   c.AddParameter("Jump", AnimatorParameterType::Trigger);
//   c.AddState("Idle", &idleClip);
//   c.AddState("Jump", &jumpClip);
//   c.AddTransition("Idle", "Jump").When("Jump").Blend(0.1f);
//   c.AddTransition("Jump", "Idle").ExitTime(1.0f).Blend(0.2f);
//   c.AddAnyStateTransition("Jump").When("Jump");
class AnimatorController {
public:
    static constexpr int AnyState = -1;

    struct Parameter {
        std::string name;
        std::int32_t hash;
        AnimatorParameterType type;
        int defaultValue;
    };
    struct Condition {
        int parameter;  // index into the parameters
        ConditionMode mode;
        int threshold;
    };
    struct Transition {
        int from;  // a state index, or AnyState
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;  // normalized time of the source state
        float duration = 0.0f;          // seconds of cross-fade
        float offset = 0.0f;            // normalized start time in the destination
        bool canTransitionToSelf = false;

        // Builder; the controller it came from resolves the names.
        Transition& When(std::string_view parameter, ConditionMode mode = ConditionMode::If, int threshold = 0);
        Transition& ExitTime(float normalizedTime) { exitTime = normalizedTime; return *this; }
        Transition& Blend(float seconds) { duration = seconds > 0.0f ? seconds : 0.0f; return *this; }
        Transition& Offset(float normalizedTime) { offset = normalizedTime; return *this; }
        Transition& ToSelf(bool allowed = true) { canTransitionToSelf = allowed; return *this; }

        const AnimatorController* owner = nullptr;
        bool valid = true;
    };
    struct State {
        std::string name;
        std::int32_t hash;
        const AnimationClip* clip;
        float speed;
        bool loop;
        std::vector<std::function<std::unique_ptr<StateBehaviour>()>> behaviours;

        template <class T, class... A>
        State& AddBehaviour(A... args)
        {
            behaviours.push_back([=] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>(args...)); });
            return *this;
        }
    };

    AnimatorController() = default;
    AnimatorController(const AnimatorController&) = delete;
    AnimatorController& operator=(const AnimatorController&) = delete;

    AnimatorController& AddParameter(std::string name, AnimatorParameterType type, int defaultValue = 0);
    // Looping follows the clip unless given. The first state added is the default one.
    State& AddState(std::string name, const AnimationClip* clip, std::optional<bool> loop = std::nullopt, float speed = 1.0f);
    Transition& AddTransition(std::string_view from, std::string_view to);
    Transition& AddAnyStateTransition(std::string_view to);
    void SetDefaultState(std::string_view name);

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::deque<State>& States() const { return _states; }
    // In the order added; animators try any-state transitions first, then the state's own.
    const std::deque<Transition>& Transitions() const { return _transitions; }
    int DefaultState() const { return _defaultState; }

    int FindState(std::string_view name) const;
    int FindState(std::int32_t hash) const;
    int FindParameter(std::int32_t hash) const;

private:
    std::vector<Parameter> _parameters;
    // Deques: the references the builders hand out stay valid as more are added.
    std::deque<State> _states;
    std::deque<Transition> _transitions;
    int _defaultState = 0;
};

}  // namespace tuko::engine
