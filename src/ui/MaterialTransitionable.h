#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableEffector.h"

namespace tuko {

namespace engine {
class MeshRenderer;
}

// Fades the colour alpha of a 3D renderer's own material instance. Unlike the other effects a
// hide first snaps to fully visible.
class MaterialTransitionable : public engine::Cloneable<MaterialTransitionable, TransitionableEffector> {
public:
    explicit MaterialTransitionable(const MaterialTransitionableSettings* settings = nullptr) : settings(settings) {}

    const MaterialTransitionableSettings* settings = nullptr;

    const glm::vec4& InitialColor() const { return _initialColor; }
    void Initialize() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    bool CanInitialize() const override;
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideStarted() override;
    void OnHideInstant() override;
    void KillTransition() override;

private:
    void SetColor(const glm::vec4& color);
    glm::vec4 Transparent() const { return {_initialColor.r, _initialColor.g, _initialColor.b, 0.0f}; }
    void FadeTo(const glm::vec4& color, float delay);

    engine::MeshRenderer* _renderer = nullptr;
    glm::vec4 _initialColor{1.0f};
};

}  // namespace tuko
