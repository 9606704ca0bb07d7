#pragma once

#include "engine/scene/Component.h"
#include "ui/SpatialTransitionableSettings.h"
#include "ui/TransitionableEffector.h"

namespace tuko {

namespace engine {
class AlphaGroup;
}

// Fades an alpha group (everything under it) in and out.
class FadeGroupTransitionable : public engine::Cloneable<FadeGroupTransitionable, TransitionableEffector> {
public:
    // skipSetActive comes with the settings: with both given, the effect initializes on creation.
    explicit FadeGroupTransitionable(const FadeTransitionableSettings* settings = nullptr, bool skipSetActive = false)
        : settings(settings), skipSetActive(skipSetActive)
    {
    }

    const FadeTransitionableSettings* settings = nullptr;
    // Only the alpha changes; renderers are left alone.
    bool skipSetActive = false;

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

private:
    void SetAlpha(float alpha);
    void FadeTo(float alpha, float delay);

    engine::AlphaGroup* _canvasGroup = nullptr;
    float _initialAlpha = 1.0f;
};

}  // namespace tuko
