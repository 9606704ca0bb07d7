/*
 * Plays one clip at a time on its node, keeping a separate time and binding for each clip. Play
 * only selects a state; Advance does the work: it binds on first use, fires the events of the
 * stretch just passed, then stores the new time and writes the pose. Event handlers may call Stop
 * or Play in the middle of this, so Advance checks that its state is still the playing one before
 * going on.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace tuko::engine {

ClipPlayer::ClipPlayer(std::vector<const AnimationClip*> clips, bool autoPlay) : playAutomatically(autoPlay)
{
    for (const AnimationClip* clip : clips) {
        AddClip(clip);
    }
}

// Only clips and settings are carried over. Times start at zero, nothing is playing, bindings are
// made afresh for the copy's own node, and automatic play can happen again.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Cloneable(other), playAutomatically(other.playAutomatically), unscaledTime(other.unscaledTime), _wrapMode(other._wrapMode)
{
    for (const State& s : other._states) {
        AddClip(s.clip);
    }
}

void ClipPlayer::AddClip(const AnimationClip* clip)
{
    if (clip) {
        _states.push_back({clip, 0.0f, true, {}});
    }
}

void ClipPlayer::OnEnable()
{
    AnimatedComponent::OnEnable();
    if (playAutomatically && !_autoPlayed) {
        _autoPlayed = true;
        Play();
    }
}

void ClipPlayer::Rebind()
{
    // An empty binding reports Bound() as false, so the next Advance resolves the paths again;
    // time and the playing clip are kept.
    for (State& s : _states) {
        s.binding = {};
    }
}

bool ClipPlayer::Loops(const State& state) const
{
    switch (_wrapMode) {
    case WrapMode::Loop: return true;
    case WrapMode::Once: return false;
    case WrapMode::Default: break;
    }
    return state.clip->loop;
}

bool ClipPlayer::Play()
{
    if (_states.empty()) {
        return false;
    }
    return Play(_states.front().clip->name);
}

bool ClipPlayer::Play(std::string_view clipName)
{
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].clip->name != clipName) {
            continue;
        }
        // Returning before fresh is set means that calling Play every frame does not fire the
        // start events again.
        if (_playing == static_cast<int>(i)) {
            return true;
        }
        if (_playing >= 0) {
            Stop();
        }
        _playing = static_cast<int>(i);
        _states[i].fresh = true;
        return true;
    }
    return false;
}

void ClipPlayer::Stop()
{
    if (_playing >= 0) {
        _states[static_cast<std::size_t>(_playing)].time = 0.0f;
    }
    _playing = -1;
}

bool ClipPlayer::IsPlaying(std::string_view clipName) const
{
    return _playing >= 0 && _states[static_cast<std::size_t>(_playing)].clip->name == clipName;
}

void ClipPlayer::SetStateNormalizedTime(std::size_t index, float fraction)
{
    if (index >= _states.size()) {
        return;
    }
    State& s = _states[index];
    const float length = s.clip->Length();
    s.time = length > 0.0f ? std::clamp(fraction, 0.0f, 1.0f) * length : 0.0f;
    // For a looping clip the end is the same moment as the start, so fraction 1 becomes time 0;
    // otherwise it stays at the full length.
    if (Loops(s) && s.time >= length) {
        s.time = 0.0f;
    }
}

void ClipPlayer::Advance(float deltaTime)
{
    if (_playing < 0) {
        return;
    }
    State& s = _states[static_cast<std::size_t>(_playing)];
    if (!s.binding.Bound()) {
        s.binding.Bind(GetNode(), *s.clip);
    }
    const float length = s.clip->Length();
    const float from = s.time;
    const bool fresh = s.fresh;
    s.fresh = false;
    const double to = static_cast<double>(from) + std::max(0.0f, deltaTime);
    const bool loops = Loops(s);
    // Handlers run before the new time and pose are written, so they still see the previous ones.
    FireEventsForAdvance(*s.clip, loops, from, to, fresh, GetNode());
    if (_playing < 0 || &_states[static_cast<std::size_t>(_playing)] != &s) {
        return;  // an event stopped or switched the clip
    }
    // Handled apart because fmod by a zero length would give NaN.
    if (length <= 0.0f) {
        s.binding.Sample(0.0f, 1.0f);
        if (!loops) {
            Stop();
        }
        return;
    }
    if (loops) {
        // With length 2, reaching 2.25 leaves 0.25.
        s.time = static_cast<float>(std::fmod(to, static_cast<double>(length)));
        s.binding.Sample(s.time, 1.0f);
    } else if (to >= length) {
        s.binding.Sample(length, 1.0f);  // the last pose stays
        Stop();
    } else {
        s.time = static_cast<float>(to);
        s.binding.Sample(s.time, 1.0f);
    }
}

}  // namespace tuko::engine
