#pragma once

#include "engine/scene/Component.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableEffector.h"

namespace tuko {

namespace engine {
class Graphic;
}

// Fades a single UI element. A hidden element is also culled (its graphic switched off), so
// it neither draws nor takes pointer hits.
class FadeRendererTransitionable : public engine::Cloneable<FadeRendererTransitionable, TransitionableEffector> {
public:
    explicit FadeRendererTransitionable(const FadeTransitionableSettings* settings = nullptr) : settings(settings) {}

    const FadeTransitionableSettings* settings = nullptr;

    float InitialAlpha() const { return _initialAlpha; }
    void Initialize() override;
    void SetActive(bool value) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    bool CanInitialize() const override;
    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideStarted() override;
    void OnHideInstant() override;
    void KillTransition() override;

    engine::Graphic* _canvasRenderer = nullptr;

private:
    void SetAlpha(float alpha);
    void FadeTo(float alpha, float delay);

    float _initialAlpha = 1.0f;
};

}  // namespace tuko
