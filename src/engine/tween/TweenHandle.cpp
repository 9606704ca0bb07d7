// The handle of one tween: a slot and generation in its Tweens, inert once the tween is gone.
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/scene/Node.h"

namespace tuko::engine {

// A handle owns nothing: each call looks its slot and generation up again through the owner, and a
// failed lookup turns the call into a no-op or a zero result. Playback controls also refuse tweens
// nested in a sequence, whereas the settings still reach them. The owner is a raw pointer, so a
// non-empty handle must not be used after its Tweens is gone.
bool TweenHandle::IsActive() const { return _owner && _owner->Find(_slot, _generation); }

bool TweenHandle::IsPlaying() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    if (!t || t->paused) {
        return false;
    }
    // A nested tween has no clock of its own, so the answer comes from the state of the sequence
    // that holds it.
    if (t->nested) {
        const auto& s = _owner->_sequences[t->sequence];
        return s.state == Tweens::State::Active && !s.paused;
    }
    return true;
}

void TweenHandle::Kill(bool complete) const
{
    auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    // A sequence keeps its children by bare slot number, without a generation. Killing one child
    // alone would leave the timeline rendering a slot that is no longer its own.
    if (!t || t->nested) {
        return;
    }
    if (complete) {
        _owner->CompleteTween(_slot);
    } else {
        _owner->KillTween(_slot);
    }
}

void TweenHandle::Pause() const
{
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr; t && !t->nested) {
        t->paused = true;
    }
}

void TweenHandle::Play() const
{
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr; t && !t->nested) {
        t->paused = false;
    }
}

// Returns the handle whether or not the tween was found, so a chain on a dead tween simply does
// nothing. A comma in the body must sit inside parentheses, or the preprocessor takes it for a
// second argument.
#define TUKO_TWEEN_SETTER(body)                                             \
    if (auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr) {    \
        body;                                                               \
    }                                                                       \
    return *this

// Set the delay and loops before adding the tween to a sequence: Nest measures its span once, at
// that moment.
TweenHandle TweenHandle::SetDelay(float seconds) const { TUKO_TWEEN_SETTER(t->delay = std::max(seconds, 0.0f)); }
// Each SetEase overload flips useCurve, so the last one called wins.
TweenHandle TweenHandle::SetEase(Ease ease) const { TUKO_TWEEN_SETTER(t->ease = ease; t->useCurve = false); }
TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const { TUKO_TWEEN_SETTER(t->curve = curve; t->useCurve = true); }
TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const
{
    // Any negative count becomes -1, meaning endless, and 0 becomes 1. In a sequence endless is
    // not allowed, so SetLoops(-5) gives -1 on a free tween but 1 on a nested one.
    TUKO_TWEEN_SETTER(t->loops = loops < 0 ? -1 : std::max(loops, 1); t->loopType = type; if (t->nested) t->loops = std::max(t->loops, 1));
}
TweenHandle TweenHandle::SetRelative(bool relative) const { TUKO_TWEEN_SETTER(t->relative = relative); }
TweenHandle TweenHandle::SetTarget(const void* target) const { TUKO_TWEEN_SETTER(t->target = target); }
TweenHandle TweenHandle::SetLink(const Node& node) const
{
    // The old link is uncounted before the new one is counted, which keeps the per-node counts
    // balanced when a tween is linked again.
    TUKO_TWEEN_SETTER(_owner->CountLink(t->link, -1); t->link = node.Id(); _owner->CountLink(t->link, 1);
                      if (!t->target) t->target = &node);
}
TweenHandle TweenHandle::SetUnscaled(bool unscaled) const { TUKO_TWEEN_SETTER(t->unscaled = unscaled); }
TweenHandle TweenHandle::OnStart(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onStart = std::move(callback)); }
TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onUpdate = std::move(callback)); }
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const { TUKO_TWEEN_SETTER(t->onComplete = std::move(callback)); }

TweenHandle TweenHandle::FromValue(const glm::vec4& value) const
{
    // The value and its flag are stored before ApplyFrom, which is handed the tween itself.
    TUKO_TWEEN_SETTER(t->from = value; t->hasFrom = true; _owner->ApplyFrom(*t));
}

TweenHandle TweenHandle::From(const glm::quat& value) const
{
    TUKO_TWEEN_SETTER(t->fromQ = value; t->hasFrom = true; _owner->ApplyFrom(*t));
}

#undef TUKO_TWEEN_SETTER

float TweenHandle::Duration() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    // Covers one loop without the delay; zero can mean either an instant tween or a dead handle.
    return t ? t->duration : 0.0f;
}

float TweenHandle::Delay() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? t->delay : 0.0f;
}

float TweenHandle::Elapsed() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? static_cast<float>(t->played) : 0.0f;
}

const void* TweenHandle::Target() const
{
    const auto* t = _owner ? _owner->Find(_slot, _generation) : nullptr;
    return t ? t->target : nullptr;
}

}  // namespace tuko::engine
