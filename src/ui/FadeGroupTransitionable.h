#pragma once

#include "engine/scene/Component.h"
#include "ui/FadeTransitionable.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

namespace engine {
class AlphaGroup;
}

// Fades an alpha group (everything under it) in and out.
class FadeGroupTransitionable
    : public engine::Cloneable<FadeGroupTransitionable, FadeTransitionable<float, FadeTransitionableSettings>> {
public:
    // skipSetActive comes with the settings: with both given, the effect initializes on creation.
    explicit FadeGroupTransitionable(const FadeTransitionableSettings* settings = nullptr, bool skipSetActive = false)
        : Cloneable(settings), skipSetActive(skipSetActive)
    {
    }

    // Only the alpha changes; renderers are left alone.
    bool skipSetActive = false;

    float InitialAlpha() const { return Initial(); }
    void SetActive(bool value) override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    bool TargetOnNode() const override;
    void FindTarget() override;
    bool HasTarget() const override { return _canvasGroup != nullptr; }
    float CaptureLook() const override;
    float Current() const override;
    void Apply(const float& alpha) override;
    const void* TweenKey() const override { return this; }

private:
    engine::AlphaGroup* _canvasGroup = nullptr;
};

}  // namespace tuko
