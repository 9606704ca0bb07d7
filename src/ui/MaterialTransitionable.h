#pragma once

#include <glm/vec4.hpp>

#include "engine/scene/Component.h"
#include "ui/FadeTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

namespace engine {
class MeshRenderer;
}

// Fades the colour alpha of a 3D renderer's own material instance. Unlike the other effects a
// hide first snaps to fully visible.
class MaterialTransitionable
    : public engine::Cloneable<MaterialTransitionable, FadeTransitionable<glm::vec4, MaterialTransitionableSettings>> {
public:
    using Cloneable::Cloneable;

    const glm::vec4& InitialColor() const { return Initial(); }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    bool TargetOnNode() const override;
    void FindTarget() override;
    bool HasTarget() const override;
    glm::vec4 CaptureLook() const override;
    glm::vec4 Current() const override;
    void Apply(const glm::vec4& color) override;
    const void* TweenKey() const override { return _renderer; }
    bool SnapsVisibleBeforeHide() const override { return true; }

private:
    engine::MeshRenderer* _renderer = nullptr;
};

}  // namespace tuko
