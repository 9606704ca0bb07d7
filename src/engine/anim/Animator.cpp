/*
 * Runs a state machine over a controller it does not own and poses the nodes below it. Initialise
 * copies the parameter defaults and makes the behaviours, then enters the default state; the
 * setters only store values, which Advance tests later. Each Advance moves the playing states'
 * times, which fires clip events, then finishes a blend or looks for a transition, and samples the
 * pose last. During a blend both _current and _next are playing, and _next.state is negative
 * otherwise. Events and behaviours can call back into the animator, so state is updated before
 * they are told.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace tuko::engine {
namespace {

const char* TypeName(AnimatorParameterType type)
{
    switch (type) {
    case AnimatorParameterType::Trigger: return "trigger";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    }
    return "";
}

}  // namespace

// A clone takes the controller and the clock choice only. Parameter values, behaviours and
// playback are its own and start over.
Animator::Animator(const Animator& other) : Cloneable(other), _controller(other._controller), _unscaledTime(other._unscaledTime) {}

Animator::~Animator() = default;

void Animator::OnCreate() { AnimatedComponent::OnCreate(); }

void Animator::OnEnable()
{
    AnimatedComponent::OnEnable();
    // Initialises on the first enable only, so disabling and enabling again keeps the current
    // state and the parameter values.
    if (!_initialised) {
        Initialise();
    }
}

void Animator::OnDisable() { AnimatedComponent::OnDisable(); }

void Animator::OnDestroy() { AnimatedComponent::OnDestroy(); }

// Only the pointer is kept, so the controller must outlive its use here. Bindings and values are
// laid out by the old controller's states and parameters, hence both flags are cleared. A disabled
// animator is set up when it is next enabled.
void Animator::SetController(const AnimatorController* controller)
{
    _controller = controller;
    _initialised = false;
    _bound = false;
    if (IsActiveAndEnabled()) {
        Initialise();
    }
}

void Animator::Initialise()
{
    // The flag stays false here, so a later enable, Play or Advance tries again.
    if (!_controller || _controller->States().empty()) {
        return;
    }
    // Set before Enter below, so a behaviour that calls Play from its enter callback does not
    // start a second initialisation.
    _initialised = true;
    _values.clear();
    for (const auto& p : _controller->Parameters()) {
        // Kept in the controller's parameter order, which lets a condition's parameter index serve
        // for both lists.
        _values.push_back(p.defaultValue);
    }
    _behaviours.clear();
    _behaviourRanges.clear();
    for (const auto& state : _controller->States()) {
        // First index and count into the flat _behaviours list. States with 2, 0 and 3 behaviours
        // get (0, 2), (2, 0) and (2, 3).
        _behaviourRanges.emplace_back(static_cast<int>(_behaviours.size()), static_cast<int>(state.behaviours.size()));
        for (const auto& make : state.behaviours) {
            _behaviours.push_back(make());
        }
    }
    _next = {};
    _blendElapsed = 0.0f;
    _current = {_controller->DefaultState(), 0.0, true};
    Enter(_current.state);
}

// One binding per state, at the state's index. A state without a clip keeps an empty binding,
// which SampleState skips.
void Animator::Bind()
{
    _bindings.assign(_controller->States().size(), ClipBinding{});
    for (std::size_t i = 0; i < _bindings.size(); ++i) {
        if (const AnimationClip* clip = _controller->States()[i].clip) {
            _bindings[i].Bind(GetNode(), *clip);
        }
    }
    _bound = true;
}

// The result is above zero, so callers can divide by it to get normalised times; a clip of length
// 0 counts as a millisecond.
float Animator::StateLength(int state) const
{
    const AnimationClip* clip = _controller->States()[static_cast<std::size_t>(state)].clip;
    // A state without a clip lasts a second, so exit times still mean something.
    return clip ? std::max(clip->Length(), 1e-3f) : 1.0f;
}

AnimatorStateInfo Animator::Info(int state) const
{
    const auto& s = _controller->States()[static_cast<std::size_t>(state)];
    return {s.hash, s.name, StateLength(state)};
}

// Warns once per hash, whatever the type asked for, so a call made every frame does not flood the
// log.
void Animator::WarnMissing(std::int32_t hash, AnimatorParameterType type) const
{
    if (std::find(_warned.begin(), _warned.end(), hash) != _warned.end()) {
        return;
    }
    _warned.push_back(hash);
    log::Warning("animator on \"" + GetNode().Name() + "\": no " + TypeName(type) + " parameter with hash " + std::to_string(hash));
}

// Gives an index into _values, or -1 when the value cannot be used. A parameter of another type is
// treated as missing, so SetBool on an int parameter warns and changes nothing.
int Animator::ParameterIndex(std::int32_t hash, AnimatorParameterType type) const
{
    if (!_controller) {
        return -1;
    }
    const int index = _controller->FindParameter(hash);
    if (index < 0 || _controller->Parameters()[static_cast<std::size_t>(index)].type != type) {
        WarnMissing(hash, type);
        return -1;
    }
    if (_values.size() != _controller->Parameters().size()) {
        return -1;  // not initialised yet: nothing to hold the value
    }
    return index;
}

// The trigger stays set until a transition that names it starts, ResetTrigger is called or the
// animator is initialised again. One set during a blend therefore waits for the blend to end.
void Animator::SetTrigger(std::int32_t hash)
{
    if (const int i = ParameterIndex(hash, AnimatorParameterType::Trigger); i >= 0) {
        _values[static_cast<std::size_t>(i)] = 1;
    }
}

void Animator::ResetTrigger(std::int32_t hash)
{
    if (const int i = ParameterIndex(hash, AnimatorParameterType::Trigger); i >= 0) {
        _values[static_cast<std::size_t>(i)] = 0;
    }
}

void Animator::SetBool(std::int32_t hash, bool value)
{
    if (const int i = ParameterIndex(hash, AnimatorParameterType::Bool); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value ? 1 : 0;
    }
}

bool Animator::GetBool(std::int32_t hash) const
{
    const int i = ParameterIndex(hash, AnimatorParameterType::Bool);
    return i >= 0 && _values[static_cast<std::size_t>(i)] != 0;
}

void Animator::SetInteger(std::int32_t hash, int value)
{
    if (const int i = ParameterIndex(hash, AnimatorParameterType::Int); i >= 0) {
        _values[static_cast<std::size_t>(i)] = value;
    }
}

int Animator::GetInteger(std::int32_t hash) const
{
    const int i = ParameterIndex(hash, AnimatorParameterType::Int);
    return i >= 0 ? _values[static_cast<std::size_t>(i)] : 0;
}

// Cuts to the state without a blend, and restarts it if it is already current. The time is a
// fraction of the state's length: 0.5 of a 2 s clip starts at 1 s, and negative values start at 0.
void Animator::Play(std::string_view stateName, float normalizedTime)
{
    if (!_controller) {
        return;
    }
    if (!_initialised) {
        Initialise();
    }
    const int state = _controller->FindState(stateName);
    if (state < 0) {
        log::Warning("animator on \"" + GetNode().Name() + "\": no state \"" + std::string(stateName) + "\"");
        return;
    }
    // In a blend both states have been entered, so both must be left to keep enter and exit calls
    // paired.
    if (_next.state >= 0) {
        Exit(_next.state);
        _next = {};
    }
    Exit(_current.state);
    _current = {state, static_cast<double>(std::max(0.0f, normalizedTime)) * StateLength(state), true};
    Enter(state);
}

std::int32_t Animator::CurrentStateHash() const
{
    return _initialised ? _controller->States()[static_cast<std::size_t>(_current.state)].hash : 0;
}

std::string_view Animator::CurrentStateName() const
{
    return _initialised ? std::string_view(_controller->States()[static_cast<std::size_t>(_current.state)].name) : std::string_view();
}

// Not wrapped: 5 s into a looping 2 s clip gives 2.5, so the whole part counts the finished
// passes.
float Animator::CurrentNormalizedTime() const
{
    return _initialised ? static_cast<float>(_current.time / StateLength(_current.state)) : 0.0f;
}

std::int32_t Animator::NextStateHash() const
{
    return _next.state >= 0 ? _controller->States()[static_cast<std::size_t>(_next.state)].hash : 0;
}

void Animator::Enter(int state)
{
    const AnimatorStateInfo info = Info(state);
    const auto [first, count] = _behaviourRanges[static_cast<std::size_t>(state)];
    for (int i = first; i < first + count; ++i) {
        _behaviours[static_cast<std::size_t>(i)]->OnStateEnter(*this, info);
    }
    StateEntered.Raise(*this, info.shortNameHash);
}

void Animator::Exit(int state)
{
    const AnimatorStateInfo info = Info(state);
    const auto [first, count] = _behaviourRanges[static_cast<std::size_t>(state)];
    for (int i = first; i < first + count; ++i) {
        _behaviours[static_cast<std::size_t>(i)]->OnStateExit(*this, info);
    }
}

// The exit time, if there is one, and all conditions must hold together. previousTime is the
// current state's time before this frame's advance, needed to see whether the exit point was
// crossed.
bool Animator::ConditionsHold(const AnimatorController::Transition& t, double previousTime) const
{
    if (t.exitTime) {
        const double length = StateLength(_current.state);
        const double before = previousTime / length;
        const double now = _current.time / length;
        const double e = *t.exitTime;
        // Below 1 the exit point comes round on every pass; from 1 on it is a time to wait for.
        const bool reached = e < 1.0 ? (std::floor(now - e) > std::floor(before - e) || (before == 0.0 && e == 0.0)) : now >= e;
        if (!reached) {
            return false;
        }
    }
    for (const auto& c : t.conditions) {
        const int v = _values[static_cast<std::size_t>(c.parameter)];
        bool holds = false;
        switch (c.mode) {
        case ConditionMode::If: holds = v != 0; break;
        case ConditionMode::IfNot: holds = v == 0; break;
        case ConditionMode::Equals: holds = v == c.threshold; break;
        case ConditionMode::NotEqual: holds = v != c.threshold; break;
        case ConditionMode::Greater: holds = v > c.threshold; break;
        case ConditionMode::Less: holds = v < c.threshold; break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// With a duration of zero or less the old state is left at once. Otherwise it plays on as _current
// beside _next, and its exit is called by Advance when the blend is over. The destination is
// entered right away in both cases.
void Animator::StartTransition(const AnimatorController::Transition& t)
{
    for (const auto& c : t.conditions) {
        if (_controller->Parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger) {
            // Cleared before Enter, so a trigger that a behaviour sets on entering survives.
            _values[static_cast<std::size_t>(c.parameter)] = 0;  // a trigger is used up by the transition it fires
        }
    }
    // The offset is a fraction of the destination's length: 0.25 of a 2 s state starts it at 0.5
    // s.
    const Playing destination{t.to, static_cast<double>(std::max(0.0f, t.offset)) * StateLength(t.to), true};
    if (t.duration <= 0.0f) {
        Exit(_current.state);
        _current = destination;
    } else {
        _next = destination;
        _blendElapsed = 0.0f;
        _blendDuration = t.duration;
    }
    Enter(t.to);
}

void Animator::AdvanceState(Playing& playing, double seconds)
{
    const auto& state = _controller->States()[static_cast<std::size_t>(playing.state)];
    const double from = playing.time;
    // Time runs on past the clip's end and is wrapped or held only when sampled, which keeps
    // passes countable for exit times. A negative speed counts as 0, so a state does not run
    // backwards.
    playing.time += seconds * std::max(0.0f, state.speed);
    const bool fresh = playing.fresh;
    // Cleared before the events fire, because an event that calls Play replaces the entry behind
    // this reference, and clearing it afterwards would undo the new state's flag.
    playing.fresh = false;
    if (state.clip) {
        FireEventsForAdvance(*state.clip, state.loop, from, playing.time, fresh, GetNode());
    }
}

void Animator::SampleState(const Playing& playing, float weight)
{
    ClipBinding& binding = _bindings[static_cast<std::size_t>(playing.state)];
    if (!binding.Bound()) {
        return;
    }
    const auto& state = _controller->States()[static_cast<std::size_t>(playing.state)];
    // Uses the clip's own length, which may be 0, so that case is handled before fmod, which has
    // no valid result for a zero divisor. At 5 s a looping 2 s clip is sampled at 1 s, one that
    // does not loop at its end, 2 s.
    const double length = state.clip->Length();
    double t = playing.time;
    if (length <= 0.0) {
        t = 0.0;
    } else if (state.loop) {
        t = std::fmod(t, length);
    } else {
        t = std::min(t, length);
    }
    binding.Sample(static_cast<float>(t), weight);
}

void Animator::Advance(float deltaTime)
{
    if (!_controller || _controller->States().empty()) {
        return;
    }
    if (!_initialised) {
        Initialise();
    }
    if (!_bound) {
        Bind();
    }
    // Negative steps count as 0. Doubles keep small steps exact enough in states that run for a
    // long time.
    const double dt = std::max(0.0f, deltaTime);
    const double previousTime = _current.time;
    const int stateBefore = _current.state;
    AdvanceState(_current, dt);
    if (_next.state >= 0) {
        AdvanceState(_next, dt);
        _blendElapsed += static_cast<float>(dt);
        if (_blendElapsed >= _blendDuration) {
            // Only the exit is called here, as the destination was entered when the blend began.
            // It keeps the time it has gathered, so its clip does not jump.
            Exit(_current.state);
            _current = _next;
            _next = {};
        }
    } else if (_current.state == stateBefore) {  // an event may have called Play
        const auto& transitions = _controller->Transitions();
        const AnimatorController::Transition* chosen = nullptr;
        // The first pass takes transitions from any state, the second those from the current one.
        // Within a pass the first match in the controller's order wins, so at most one starts per
        // frame, and none while a blend is running.
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            for (const auto& t : transitions) {
                const bool fromHere = pass == 0 ? t.from == AnimatorController::AnyState : t.from == _current.state;
                // With neither a condition nor an exit time a transition would hold on every
                // frame, so it is passed over.
                if (!t.valid || !fromHere || (t.conditions.empty() && !t.exitTime)) {
                    continue;
                }
                // Without this an any-state transition whose condition stays true, such as a bool,
                // would restart its own target again and again.
                if (t.from == AnimatorController::AnyState && t.to == _current.state && !t.canTransitionToSelf) {
                    continue;
                }
                if (ConditionsHold(t, previousTime)) {
                    chosen = &t;
                    break;
                }
            }
        }
        if (chosen) {
            StartTransition(*chosen);
        }
    }
    // The outgoing state is sampled first at full weight, then the incoming one with the blend's
    // progress: 0.1 s into a 0.4 s blend gives 0.25. The division is sound because _next is only
    // filled when the duration is above zero.
    SampleState(_current, 1.0f);
    if (_next.state >= 0) {
        SampleState(_next, std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f));
    }
}

}  // namespace tuko::engine
