// Sequences: a timeline of tweens, intervals and callbacks that plays, loops and dies as one.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/tween/TweenCallbacks.h"

namespace tuko::engine {

using tween_callbacks::InvokeKept;
using tween_callbacks::InvokeOnce;

// --- the handle ---

#define TUKO_SEQUENCE_SETTER(body)                                                  \
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {    \
        body;                                                                       \
    }                                                                               \
    return *this

// A sequence is a list of children, each with a start time, and a duration that grows as they are
// added. The handle's methods build that list through Nest, which hands a tween over to the
// sequence. AdvanceSequence then turns elapsed time into a loop and a local time, RenderSequence
// brings the children to that time, and RewindSequence prepares the next loop. User callbacks may
// kill the sequence at any point, so the state and generation are checked again after each one.
TweenSequence TweenSequence::Append(TweenHandle tween) const
{
    // Nest raises the duration, so the start is read back from the new child. With a duration of
    // 1, appending a 0.5 second tween puts it at 1 and makes the duration 1.5.
    TUKO_SEQUENCE_SETTER(if (_owner->Nest(*s, _slot, tween, s->duration)) s->lastTweenAt = s->children.back().at);
}
// Starts together with the latest appended or inserted tween, or at 0 when there is none.
// lastTweenAt stays put, so several joins in a row share one start.
TweenSequence TweenSequence::Join(TweenHandle tween) const { TUKO_SEQUENCE_SETTER(_owner->Nest(*s, _slot, tween, s->lastTweenAt)); }
TweenSequence TweenSequence::Insert(float atSeconds, TweenHandle tween) const
{
    // Moves lastTweenAt as well, so a following Join lines up with the inserted tween and not with
    // the last appended one.
    TUKO_SEQUENCE_SETTER(const double at = std::max(atSeconds, 0.0f); if (_owner->Nest(*s, _slot, tween, at)) s->lastTweenAt = at);
}
TweenSequence TweenSequence::AppendInterval(float seconds) const { TUKO_SEQUENCE_SETTER(s->duration += std::max(seconds, 0.0f)); }
TweenSequence TweenSequence::AppendCallback(std::function<void()> callback) const
{
    TUKO_SEQUENCE_SETTER(Tweens::Child c; c.at = s->duration; c.callback = std::move(callback); s->children.push_back(std::move(c)));
}
TweenSequence TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) const
{
    // A callback past the end stretches the timeline: at 3 in a sequence 1 second long, the
    // duration becomes 3, otherwise no loop would reach it.
    TUKO_SEQUENCE_SETTER(Tweens::Child c; c.at = std::max(atSeconds, 0.0f); c.callback = std::move(callback);
                         s->duration = std::max(s->duration, c.at); s->children.push_back(std::move(c)));
}
// Waited out once before the first loop, not between loops.
TweenSequence TweenSequence::SetDelay(float seconds) const { TUKO_SEQUENCE_SETTER(s->delay = std::max(seconds, 0.0f)); }
TweenSequence TweenSequence::SetLoops(int loops) const { TUKO_SEQUENCE_SETTER(s->loops = loops < 0 ? -1 : std::max(loops, 1)); }
TweenSequence TweenSequence::SetTarget(const void* target) const { TUKO_SEQUENCE_SETTER(s->target = target); }
TweenSequence TweenSequence::SetLink(const Node& node) const
{
    TUKO_SEQUENCE_SETTER(_owner->CountLink(s->link, -1); s->link = node.Id(); _owner->CountLink(s->link, 1);
                         if (!s->target) s->target = &node);
}
TweenSequence TweenSequence::SetUnscaled(bool unscaled) const { TUKO_SEQUENCE_SETTER(s->unscaled = unscaled); }
TweenSequence TweenSequence::OnStart(std::function<void()> callback) const { TUKO_SEQUENCE_SETTER(s->onStart = std::move(callback)); }
TweenSequence TweenSequence::OnComplete(std::function<void()> callback) const { TUKO_SEQUENCE_SETTER(s->onComplete = std::move(callback)); }

#undef TUKO_SEQUENCE_SETTER

bool TweenSequence::IsActive() const { return _owner && _owner->FindSequence(_slot, _generation); }

bool TweenSequence::IsPlaying() const
{
    const auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr;
    return s && !s->paused;
}

void TweenSequence::Kill(bool complete) const
{
    if (!IsActive()) {
        return;
    }
    if (complete) {
        _owner->CompleteSequence(_slot);
    } else {
        _owner->KillSequence(_slot);
    }
}

void TweenSequence::Pause() const
{
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {
        s->paused = true;
    }
}

void TweenSequence::Play() const
{
    if (auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr) {
        s->paused = false;
    }
}

float TweenSequence::Duration() const
{
    const auto* s = _owner ? _owner->FindSequence(_slot, _generation) : nullptr;
    return s ? static_cast<float>(s->duration) : 0.0f;
}

// --- the timeline ---

TweenSequence Tweens::NewSequence()
{
    std::uint32_t slot;
    if (_freeSequences.empty()) {
        if (!_warnedSequences) {
            _warnedSequences = true;
            log::Warning("more than " + std::to_string(_sequenceCapacity) +
                         " tween sequences at once; the sequence pool grows (raise the capacity at start)");
        }
        slot = static_cast<std::uint32_t>(_sequences.size());
        _sequences.emplace_back().children.reserve(8);
    } else {
        slot = _freeSequences.back();
        _freeSequences.pop_back();
    }
    // The fields of a reused slot are reset here, but the generation is only read: it ties the new
    // handle to this use of the slot.
    SequenceData& s = _sequences[slot];
    s.state = State::Active;
    s.paused = false;
    s.unscaled = false;
    s.started = false;
    s.loops = 1;
    s.loop = 0;
    s.delay = 0.0f;
    s.elapsed = 0.0;
    s.duration = 0.0;
    s.lastTweenAt = 0.0;
    s.target = nullptr;
    s.link = 0;
    s.children.clear();  // keeps its capacity
    _runningSequences.push_back({slot, s.generation});
    ++_activeSequenceCount;
    return TweenSequence(this, slot, s.generation);
}

double Tweens::Span(const TweenData& t) const
{
    // The delay counts once and the duration once per loop: 0.5 delay, 1 second and 3 loops give
    // 3.5. An endless count of -1 is measured as one loop.
    return static_cast<double>(t.delay) + static_cast<double>(t.duration) * std::max(t.loops, 1);
}

bool Tweens::Nest(SequenceData& s, std::uint32_t sequenceSlot, TweenHandle tween, double at)
{
    TweenData* t = tween._owner == this ? Find(tween._slot, tween._generation) : nullptr;
    // Refusing a nested tween keeps each one in at most one sequence, so two timelines never drive
    // or kill the same slot.
    if (!t || t->nested) {
        return false;
    }
    t->nested = true;
    t->sequence = sequenceSlot;
    t->elapsed = 0.0;
    t->loops = std::max(t->loops, 1);  // an endless tween cannot end a timeline
    Child c;
    c.isTween = true;
    c.tween = tween._slot;
    c.at = at;
    // Measured after the loop count is made finite. A tween at 1 with delay 0.2, duration 0.5 and
    // 2 loops spans 1.2, so the sequence lasts at least 2.2.
    c.span = Span(*t);
    s.duration = std::max(s.duration, at + c.span);
    s.children.push_back(std::move(c));
    return true;
}

void Tweens::AdvanceSequence(std::uint32_t slot, float dt)
{
    // This reference is held across user callbacks that may create sequences, so _sequences must
    // keep references valid when it grows.
    SequenceData& s = _sequences[slot];
    if (s.paused) {
        return;
    }
    s.elapsed += dt;
    if (s.elapsed < s.delay) {
        return;
    }
    // The state alone is not enough: after a callback the slot could be active again for another
    // sequence, which only the generation reveals.
    const std::uint32_t generation = s.generation;
    const auto alive = [&] { return s.state == State::Active && s.generation == generation; };
    if (!s.started) {
        s.started = true;
        InvokeOnce(s.onStart);
        if (!alive()) {
            return;
        }
    }
    const double played = s.elapsed - s.delay;
    const double d = s.duration;
    for (;;) {
        // A timeline without length counts as its last loop, or this loop would never end. With
        // loops at -1 the second test never holds.
        const bool lastLoop = d <= 0.0 || (s.loops > 0 && s.loop >= s.loops - 1);
        // One long frame can cross several loops. With d = 2, 3 loops and played = 5, loops 0 and
        // 1 are rendered to their end and rewound, then loop 2 is rendered at 1.
        const double local = played - static_cast<double>(s.loop) * d;
        if (d > 0.0 && local < d) {
            RenderSequence(slot, local);
            return;
        }
        if (!RenderSequence(slot, d)) {
            return;
        }
        if (lastLoop) {
            // The sequence is dead before onComplete runs, so the callback finds it finished and
            // cannot kill it a second time.
            KillSequence(slot);
            InvokeOnce(s.onComplete);
            return;
        }
        RewindSequence(s);
        ++s.loop;
    }
}

// Returns false when a callback ended the sequence; the caller must then leave it alone.
bool Tweens::RenderSequence(std::uint32_t slot, double local)
{
    SequenceData& s = _sequences[slot];
    const std::uint32_t generation = s.generation;
    const auto alive = [&] { return s.state == State::Active && s.generation == generation; };
    // Children run in the order they were added, not by start time. The index and the fresh size
    // check allow callbacks to append children while this runs.
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        if (s.children[i].done || local < s.children[i].at) {
            continue;
        }
        if (!s.children[i].isTween) {
            // Marked before the call, so a callback that completes its own sequence is not run
            // again by the nested render.
            s.children[i].done = true;
            InvokeKept(s.children[i].callback, [&] { return alive() && i < s.children.size(); });
            if (!alive()) {
                return false;
            }
            continue;
        }
        const Child& c = s.children[i];
        TweenData& t = _tweens[c.tween];
        // Time past the child's end is cut off: at 1 with a span of 1.2, a local time of 3 gives
        // 1.2 and sets reachedEnd.
        const double into = std::min(local - c.at, c.span);
        const bool reachedEnd = local - c.at >= c.span;
        if (into < t.delay && !reachedEnd) {
            continue;
        }
        // RewindSequence leaves started set, so Startup and onStart run in the first loop only.
        if (!t.started) {
            Startup(t);
            InvokeOnce(t.onStart);
            if (!alive()) {
                return false;
            }
        }
        const bool finished = Render(t, std::max(into - t.delay, 0.0));
        if (!alive()) {
            return false;
        }
        if (finished || reachedEnd) {
            s.children[i].done = true;
            // The callback is put back after the call, because the tween completes again in each
            // loop.
            InvokeKept(t.onComplete, [&] { return alive(); });
            if (!alive()) {
                return false;
            }
        }
    }
    return true;
}

// With A moving a property from 0 to 1 and B from 1 to 2, B is set back to 1 first and A to 0
// last, so the property ends at 0. Tweens that never started are not applied, and no callbacks are
// called from here.
void Tweens::RewindSequence(SequenceData& s)
{
    // Back to front, so the earliest tween of a property has the last word: its start value.
    for (auto it = s.children.rbegin(); it != s.children.rend(); ++it) {
        it->done = false;
        if (it->isTween) {
            TweenData& t = _tweens[it->tween];
            if (t.started) {
                bool finished = false;
                ApplyProgress(t, Progress(t, 0.0, finished));
                t.played = 0.0;
            }
        }
    }
}

void Tweens::CompleteSequence(std::uint32_t slot)
{
    Busy busy(*this);
    SequenceData& s = _sequences[slot];
    const std::uint32_t generation = s.generation;
    s.started = true;
    // A sequence completed before it began skips its own onStart, while its child tweens still get
    // theirs. Only the current loop is brought to its end; further loops are dropped.
    s.onStart = nullptr;
    if (!RenderSequence(slot, s.duration)) {
        return;
    }
    if (s.state == State::Active && s.generation == generation) {
        KillSequence(slot);
        InvokeOnce(s.onComplete);
    }
}

void Tweens::KillSequence(std::uint32_t slot)
{
    SequenceData& s = _sequences[slot];
    // A second kill must stop here, or the link and active counts would be lowered twice.
    if (s.state != State::Active) {
        return;
    }
    Busy busy(*this);
    s.state = State::Dead;
    CountLink(s.link, -1);
    --_activeSequenceCount;
    for (const Child& c : s.children) {
        if (c.isTween) {
            KillTween(c.tween);
        }
    }
    // The slot goes to the dead list and not straight to the free list, so NewSequence cannot hand
    // it out while callers further up still hold a reference to it.
    _deadSequences.push_back(slot);
}

}  // namespace tuko::engine
