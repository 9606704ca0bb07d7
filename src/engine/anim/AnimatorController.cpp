/*
 * Builds a state machine description by appending parameters, states and transitions, turning each
 * name into a hash and looking it up as an index. The lookups run when a transition or condition
 * is added, not later, so whatever it names has to be there already. Failures are logged, and a
 * transition that refers to something absent stays in the list with valid set to false, which
 * keeps the returned reference usable for chaining.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace tuko::engine {

AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type, int defaultValue)
{
    const std::int32_t hash = AnimatorHash(name);
    if (FindParameter(hash) >= 0) {
        log::Error("animator: parameter \"" + name + "\" is defined twice");
        return *this;
    }
    // Triggers and bools hold only 0 or 1, so a default of 5 is stored as 1.
    if (type != AnimatorParameterType::Int) {
        defaultValue = defaultValue != 0 ? 1 : 0;
    }
    _parameters.push_back({std::move(name), hash, type, defaultValue});
    return *this;
}

AnimatorController::State& AnimatorController::AddState(std::string name, const AnimationClip* clip, std::optional<bool> loop, float speed)
{
    const std::int32_t hash = AnimatorHash(name);
    // A duplicate is still appended, because a State must be returned, but FindState stops at the
    // first match, so name lookups keep reaching the earlier state.
    if (FindState(hash) >= 0) {
        log::Error("animator: state \"" + name + "\" is defined twice");
    }
    // An explicit loop argument wins; otherwise the clip's flag is read once, here, and a state
    // without a clip does not loop.
    const bool loops = loop.value_or(clip && clip->loop);
    return _states.emplace_back(State{std::move(name), hash, clip, speed, loops, {}});
}

AnimatorController::Transition& AnimatorController::AddTransition(std::string_view from, std::string_view to)
{
    Transition& t = _transitions.emplace_back();
    t.owner = this;
    t.from = FindState(from);
    t.to = FindState(to);
    // FindState gives -1 for a missing name, the same value as AnyState, so from alone cannot tell
    // the two apart; valid does.
    if (t.from < 0 || t.to < 0) {
        log::Error("animator: transition from \"" + std::string(from) + "\" to \"" + std::string(to) + "\" names a missing state");
        t.valid = false;
    }
    return t;
}

AnimatorController::Transition& AnimatorController::AddAnyStateTransition(std::string_view to)
{
    Transition& t = _transitions.emplace_back();
    t.owner = this;
    t.from = AnyState;
    t.to = FindState(to);
    if (t.to < 0) {
        log::Error("animator: transition from any state to \"" + std::string(to) + "\" names a missing state");
        t.valid = false;
    }
    return t;
}

AnimatorController::Transition& AnimatorController::Transition::When(std::string_view parameter, ConditionMode mode, int threshold)
{
    const int index = owner->FindParameter(AnimatorHash(parameter));
    if (index < 0) {
        // Never fire on a condition that cannot be checked.
        log::Error("animator: transition condition names a missing parameter \"" + std::string(parameter) + "\"");
        valid = false;
        return *this;
    }
    // Kept as an index, which stays right because parameters are only appended.
    conditions.push_back({index, mode, threshold});
    return *this;
}

void AnimatorController::SetDefaultState(std::string_view name)
{
    const int index = FindState(name);
    if (index < 0) {
        log::Error("animator: default state \"" + std::string(name) + "\" is missing");
        return;
    }
    _defaultState = index;
}

int AnimatorController::FindState(std::string_view name) const { return FindState(AnimatorHash(name)); }

int AnimatorController::FindState(std::int32_t hash) const
{
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::int32_t hash) const
{
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        if (_parameters[i].hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tuko::engine
