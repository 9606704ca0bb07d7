#pragma once

#include "engine/scene/Component.h"
#include "ui/FadeTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

namespace engine {
class Graphic;
}

// Fades a single UI element. A hidden element is also culled (its graphic switched off), so
// it neither draws nor takes pointer hits.
class FadeRendererTransitionable
    : public engine::Cloneable<FadeRendererTransitionable, FadeTransitionable<float, FadeTransitionableSettings>> {
public:
    using Cloneable::Cloneable;

    float InitialAlpha() const { return Initial(); }
    void SetActive(bool value) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    bool TargetOnNode() const override;
    void FindTarget() override;
    bool HasTarget() const override { return _canvasRenderer != nullptr; }
    float CaptureLook() const override;
    float Current() const override;
    void Apply(const float& alpha) override;
    const void* TweenKey() const override { return _canvasRenderer; }

    engine::Graphic* _canvasRenderer = nullptr;
};

}  // namespace tuko
