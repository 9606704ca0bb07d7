#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableEffector.h"

namespace tuko {

// Moves, turns and scales an object in from its hidden pose and back out. The shown pose is
// the pose the object had when it initialized (or at the last Reinitialize). A show always
// starts from the full hidden pose; a hide starts from wherever the object is.
class SpatialTransitionable : public engine::Cloneable<SpatialTransitionable, TransitionableEffector> {
public:
    explicit SpatialTransitionable(const SpatialTransitionableSettings* settings = nullptr) : settings(settings) {}

    const SpatialTransitionableSettings* settings = nullptr;

    // Takes the object's current pose as its shown pose (after moving it, before its next show).
    void Reinitialize();
    void OnTweenComplete();

    // The hidden pose's offset, turned into the object's own rotation when relativeToSelf.
    glm::vec3 Movement() const;

    const glm::vec3& InitialPosition() const { return _initialPosition; }
    const glm::vec3& InitialRotation() const { return _initialRotation; }
    const glm::vec3& InitialScale() const { return _initialScale; }
    int ActiveTweens() const { return _activeTweens; }

    void Initialize() override;

protected:
    bool CanInitialize() const override { return settings != nullptr; }
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideStarted() override;
    void OnHideInstant() override;
    void KillTransition() override;

    const SpatialTransitionableSettings& Settings() const;

private:
    glm::vec3 CurrentPosition() const;
    void SetPosition(const glm::vec3& position);
    void TweenPosition(const glm::vec3& to, float duration, const engine::AnimationCurve& ease, float delay);
    void ApplyHiddenPose();
    void ApplyShownPose();

    int _activeTweens = 0;
    glm::vec3 _initialPosition{0.0f};
    glm::vec3 _initialRotation{0.0f};
    glm::vec3 _initialScale{1.0f};
};

}  // namespace tuko
