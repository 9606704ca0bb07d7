#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
}
class ScreenKit;

// A spinner that keeps every input away until whoever asked for it hides it again. The
// six-fold spinner turns in 60° steps, so each restart lands on the same picture.
class BusyScreen : public UIScreen {
public:
    static BusyScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Busy; }

    engine::Node* _spinner = nullptr;
    engine::Node* _spinnerShadow = nullptr;
    engine::AnimationCurve _spinnerEase = engine::AnimationCurve::Linear();
    float _spinnerSpeed = 2.0f;

protected:
    void OnShowStarted() override;
    void OnHideFinished() override;

private:
    engine::TweenHandle Spin(engine::Node& node);

    engine::TweenHandle _spinnerTween;
    engine::TweenHandle _spinnerShadowTween;
};

}  // namespace tuko
