#pragma once

#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
struct BlurFeature;
}  // namespace engine
class ScreenKit;
class TransitionableLabel;
class UIButton;

// The popup over a running level: the play timer stands still and the world blurs while it
// is up; resume (or back) closes it, quit returns to level selection.
class PauseScreen : public UIScreen {
public:
    static PauseScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Pause; }
    bool TryGoBack() override;
    void UpdateTexts() override;

    void OnResumeButtonPressed();
    void OnBackToLevelSelectButtonPressed();

    TransitionableLabel* pausedLabel = nullptr;
    UIButton* resumeButton = nullptr;
    UIButton* quitButton = nullptr;
    engine::BlurFeature* blurFeature = nullptr;

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnHideFinished() override;

private:
    void SetBlur(bool value);
};

}  // namespace tuko
