/*
 * Animates a node between a captured shown pose and a hidden pose derived from it and the
 * settings. Initialization captures the pose first and then applies the hidden one, so later shows
 * and hides work from the stored values rather than from wherever the node happens to be.
 * Movement, rotation and scale run as separate tweens, counted in _activeTweens; the completion
 * that brings the count to zero ends the transition.
 */
#include "ui/SpatialTransitionable.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "ui/AnchoredPosition.h"

namespace tuko {
namespace {

// Stands in when settings is null. Its three channels are off, so a show or hide starts no tween
// and finishes at once.
const SpatialTransitionableSettings kNothingEnabled;

}  // namespace

const SpatialTransitionableSettings& SpatialTransitionable::Settings() const
{
    return settings ? *settings : kNothingEnabled;
}

glm::vec3 SpatialTransitionable::Movement() const
{
    const SpatialTransitionableSettings& s = Settings();
    if (!s.relativeToSelf) {
        return s.movement;
    }
    // Uses the captured rotation, not the current one, so the offset stays the same while the
    // rotation tween runs. For an object initially turned 90 degrees about z, a movement of (1, 0,
    // 0) becomes an offset along the parent's y axis.
    return engine::Node::EulerRotation(_initialRotation) * s.movement;
}

// Must read the same space that SetPosition writes, because the captured value is later written
// back. Switching applyAsAnchoredPosition after the capture calls for a Reinitialize.
glm::vec3 SpatialTransitionable::CurrentPosition() const
{
    return Settings().applyAsAnchoredPosition ? GetAnchoredPosition3D(GetNode()) : GetNode().LocalPosition();
}

void SpatialTransitionable::SetPosition(const glm::vec3& position)
{
    if (Settings().applyAsAnchoredPosition) {
        SetAnchoredPosition3D(GetNode(), position);
    } else {
        GetNode().SetLocalPosition(position);
    }
}

// Takes the pose exactly as it stands, so calling this while the hidden offset is applied would
// make the offset pose the shown one.
void SpatialTransitionable::Reinitialize()
{
    _initialPosition = CurrentPosition();
    _initialRotation = GetNode().LocalEulerAngles();
    _initialScale = GetNode().LocalScale();
}

void SpatialTransitionable::Initialize()
{
    TransitionableEffector::Initialize();
    // The capture has to come before the hidden pose is applied, or the offset would become part
    // of the shown pose.
    Reinitialize();
    ApplyHiddenPose();
}

// Computes from the captured pose, so repeated calls do not pile up. An initial position of (10,
// 20, 0) with a movement of (0, -50, 0) gives (10, -30, 0) every time.
void SpatialTransitionable::ApplyHiddenPose()
{
    const SpatialTransitionableSettings& s = Settings();
    if (s.movementEnabled) {
        SetPosition(_initialPosition + Movement());
    }
    if (s.rotationEnabled) {
        GetNode().SetLocalEulerAngles(_initialRotation + s.rotation);
    }
    if (s.scaleEnabled) {
        GetNode().SetLocalScale(s.scale);
    }
}

void SpatialTransitionable::ApplyShownPose()
{
    const SpatialTransitionableSettings& s = Settings();
    if (s.movementEnabled) {
        SetPosition(_initialPosition);
    }
    if (s.rotationEnabled) {
        GetNode().SetLocalEulerAngles(_initialRotation);
    }
    if (s.scaleEnabled) {
        GetNode().SetLocalScale(_initialScale);
    }
}

void SpatialTransitionable::TweenPosition(const glm::vec3& to, float duration, const engine::AnimationCurve& ease, float delay)
{
    engine::Node& node = GetNode();
    engine::TweenHandle tween;
    if (Settings().applyAsAnchoredPosition) {
        // The getter and setter hold the node by reference, so the tween is linked to that node.
        tween = engine::TweensOf(node)
                    .To([&node] { return GetAnchoredPosition3D(node); },
                        [&node](const glm::vec3& p) { SetAnchoredPosition3D(node, p); }, to, duration)
                    .SetLink(node);
    } else {
        tween = engine::MoveLocal(node, to, duration);
    }
    tween.SetEase(ease).SetDelay(delay).OnComplete([this] { OnTweenComplete(); });
}

void SpatialTransitionable::OnShowStarted()
{
    // The base call comes first because it may initialize the effector, which captures the pose
    // used below.
    TransitionableEffector::OnShowStarted();
    const SpatialTransitionableSettings& s = Settings();
    engine::Node& node = GetNode();
    // With the default order delay of 0.05, order 3 waits 0.15 seconds. A composite can pass an
    // offset that makes the order negative; the delay is then zero.
    const float delay = std::max(0.0f, s.OrderDelay() * static_cast<float>(ShowOrder()));
    if (s.movementEnabled) {
        ++_activeTweens;
        SetPosition(_initialPosition + Movement());
        TweenPosition(_initialPosition, s.movementShowDuration, s.movementShowEase, delay);
    }
    if (s.rotationEnabled) {
        ++_activeTweens;
        node.SetLocalEulerAngles(_initialRotation + s.rotation);
        engine::RotateLocal(node, engine::Node::EulerRotation(_initialRotation), s.rotationShowDuration)
            .SetEase(s.rotationShowEase)
            .SetDelay(delay)
            .OnComplete([this] { OnTweenComplete(); });
    }
    if (s.scaleEnabled) {
        ++_activeTweens;
        node.SetLocalScale(s.scale);
        engine::ScaleLocal(node, _initialScale, s.scaleShowDuration)
            .SetEase(s.scaleShowEase)
            .SetDelay(delay)
            .OnComplete([this] { OnTweenComplete(); });
    }
    // Without an enabled channel no completion callback will arrive, so the transition is ended
    // here.
    if (_activeTweens == 0) {
        FinishTransition();
    }
}

// Sets no starting pose, so a hide that interrupts a show continues from the point reached. The
// renderers are left on here and are switched off by OnHideFinished in the base.
void SpatialTransitionable::OnHideStarted()
{
    const SpatialTransitionableSettings& s = Settings();
    engine::Node& node = GetNode();
    const float delay = std::max(0.0f, s.OrderDelay() * static_cast<float>(HideOrder()));
    if (s.movementEnabled) {
        ++_activeTweens;
        TweenPosition(_initialPosition + Movement(), s.movementHideDuration, s.movementHideEase, delay);
    }
    if (s.rotationEnabled) {
        ++_activeTweens;
        engine::RotateLocal(node, engine::Node::EulerRotation(_initialRotation + s.rotation), s.rotationHideDuration)
            .SetEase(s.rotationHideEase)
            .SetDelay(delay)
            .OnComplete([this] { OnTweenComplete(); });
    }
    if (s.scaleEnabled) {
        ++_activeTweens;
        engine::ScaleLocal(node, s.scale, s.scaleHideDuration)
            .SetEase(s.scaleHideEase)
            .SetDelay(delay)
            .OnComplete([this] { OnTweenComplete(); });
    }
    if (_activeTweens == 0) {
        FinishTransition();
    }
}

void SpatialTransitionable::OnTweenComplete()
{
    // With three channels lasting 0.2, 0.2 and 0.5 seconds the count goes 3, 2, 1, 0, and the
    // transition ends with the longest.
    --_activeTweens;
    if (_activeTweens <= 0) {
        _activeTweens = 0;
        FinishTransition();
    }
}

void SpatialTransitionable::OnShowInstant()
{
    TransitionableEffector::OnShowInstant();
    ApplyShownPose();
}

void SpatialTransitionable::OnHideInstant()
{
    TransitionableEffector::OnHideInstant();
    ApplyHiddenPose();
}

void SpatialTransitionable::KillTransition()
{
    // Killed tweens do not report completion, so the count is reset here; otherwise the next
    // transition would wait for callbacks that never come.
    _activeTweens = 0;
    engine::KillTweensOf(GetNode());
}

}  // namespace tuko
