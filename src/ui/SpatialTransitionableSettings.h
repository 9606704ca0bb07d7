#pragma once

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "ui/TransitionableSettings.h"

namespace tuko {

// How a spatial effect moves, turns and scales between its shown pose and its hidden one.
// Every ease is a curve over normalized time; values above 1 overshoot.
class SpatialTransitionableSettings : public TransitionableSettings {
public:
    bool movementEnabled = false;
    // The offset is in the object's own initial rotation rather than its parent's space.
    bool relativeToSelf = false;
    // Move the UI rectangle's anchored position instead of the local position.
    bool applyAsAnchoredPosition = false;
    glm::vec3 movement{0.0f};  // hidden pose = shown pose + this
    float movementShowDuration = 0.2f;
    float movementHideDuration = 0.2f;
    engine::AnimationCurve movementShowEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve movementHideEase = engine::AnimationCurve::Linear();

    bool rotationEnabled = false;
    glm::vec3 rotation{0.0f};  // Euler degrees added to the shown rotation
    float rotationShowDuration = 0.2f;
    float rotationHideDuration = 0.2f;
    engine::AnimationCurve rotationShowEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve rotationHideEase = engine::AnimationCurve::Linear();

    bool scaleEnabled = false;
    glm::vec3 scale{0.0f};  // the hidden scale itself, not a factor
    float scaleShowDuration = 0.2f;
    float scaleHideDuration = 0.2f;
    engine::AnimationCurve scaleShowEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve scaleHideEase = engine::AnimationCurve::Linear();

    bool MovementEnabled() const { return movementEnabled; }
    bool RelativeToSelf() const { return relativeToSelf; }
    bool ApplyAsAnchoredPosition() const { return applyAsAnchoredPosition; }
    const glm::vec3& Movement() const { return movement; }
    float MovementShowDuration() const { return movementShowDuration; }
    float MovementHideDuration() const { return movementHideDuration; }
    const engine::AnimationCurve& MovementShowEase() const { return movementShowEase; }
    const engine::AnimationCurve& MovementHideEase() const { return movementHideEase; }
    bool RotationEnabled() const { return rotationEnabled; }
    const glm::vec3& Rotation() const { return rotation; }
    float RotationShowDuration() const { return rotationShowDuration; }
    float RotationHideDuration() const { return rotationHideDuration; }
    const engine::AnimationCurve& RotationShowEase() const { return rotationShowEase; }
    const engine::AnimationCurve& RotationHideEase() const { return rotationHideEase; }
    bool ScaleEnabled() const { return scaleEnabled; }
    const glm::vec3& Scale() const { return scale; }
    float ScaleShowDuration() const { return scaleShowDuration; }
    float ScaleHideDuration() const { return scaleHideDuration; }
    const engine::AnimationCurve& ScaleShowEase() const { return scaleShowEase; }
    const engine::AnimationCurve& ScaleHideEase() const { return scaleHideEase; }
};

// Settings of the fades (alpha groups, UI elements, labels) and of the material fade.
class FadeTransitionableSettings : public TransitionableSettings {
public:
    float duration = 0.2f;
    float Duration() const { return duration; }
};

class MaterialTransitionableSettings : public TransitionableSettings {
public:
    float duration = 0.2f;
    float Duration() const { return duration; }
};

}  // namespace tuko
