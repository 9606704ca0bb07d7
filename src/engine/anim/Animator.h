#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

// Plays a controller's state machine on its node. Each frame (late, after sequences and
// tweens have run) it advances the current state, fires the clips' events on the node's
// AnimationEventReceiver components, and takes the first transition whose conditions hold:
// any-state transitions first, then the current state's, in the order they were added.
// Triggers stay set until a transition uses them. While a cross-fade runs no other
// transition starts; the current state is the source until the fade ends.
// A disabled animator holds its pose and time.
class Animator final : public Cloneable<Animator, AnimatedComponent> {
public:
    Animator() = default;
    explicit Animator(const AnimatorController* controller) : _controller(controller) {}
    Animator(const Animator& other);
    ~Animator() override;

    const AnimatorController* Controller() const { return _controller; }
    void SetController(const AnimatorController* controller);

    // Game time by default; interface animations keep running while the game is paused.
    bool UsesUnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    void SetTrigger(std::string_view name) { SetTrigger(AnimatorHash(name)); }
    void SetTrigger(std::int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(AnimatorHash(name)); }
    void ResetTrigger(std::int32_t hash);
    void SetBool(std::string_view name, bool value) { SetBool(AnimatorHash(name), value); }
    void SetBool(std::int32_t hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(AnimatorHash(name)); }
    bool GetBool(std::int32_t hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(AnimatorHash(name), value); }
    void SetInteger(std::int32_t hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(AnimatorHash(name)); }
    int GetInteger(std::int32_t hash) const;

    // Jumps to the state at once (no fade), from normalizedTime of its length.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    std::int32_t CurrentStateHash() const;
    std::string_view CurrentStateName() const;
    // Unwrapped: 2.5 is halfway through the third pass of a looping state.
    float CurrentNormalizedTime() const;
    bool IsInTransition() const { return _next.state >= 0; }
    std::int32_t NextStateHash() const;

    // A state was entered (after its behaviours' enter hooks).
    Event<Animator&, std::int32_t> StateEntered;

    // One advance of deltaTime seconds; the animation system calls it every frame.
    void Advance(float deltaTime);
    void AdvanceFrame(float scaledDeltaTime, float unscaledDeltaTime) override { Advance(_unscaledTime ? unscaledDeltaTime : scaledDeltaTime); }
    void Rebind() override { _bound = false; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Playing {
        int state = -1;
        double time = 0.0;  // seconds, unwrapped
        bool fresh = false; // events at the start time still to fire
    };

    void Initialise();
    void Bind();
    float StateLength(int state) const;
    int ParameterIndex(std::int32_t hash, AnimatorParameterType type) const;
    void WarnMissing(std::int32_t hash, AnimatorParameterType type) const;
    bool ConditionsHold(const AnimatorController::Transition& t, double previousTime) const;
    void StartTransition(const AnimatorController::Transition& t);
    void Enter(int state);
    void Exit(int state);
    void AdvanceState(Playing& playing, double seconds);
    void SampleState(const Playing& playing, float weight);
    AnimatorStateInfo Info(int state) const;

    const AnimatorController* _controller = nullptr;
    bool _unscaledTime = false;
    bool _initialised = false;
    bool _bound = false;
    std::vector<int> _values;
    std::vector<std::unique_ptr<StateBehaviour>> _behaviours;  // per state, flattened
    std::vector<std::pair<int, int>> _behaviourRanges;         // per state: first, count
    std::vector<ClipBinding> _bindings;                        // per state
    mutable std::vector<std::int32_t> _warned;                 // missing parameters already reported
    Playing _current;
    Playing _next;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
};

}  // namespace tuko::engine
