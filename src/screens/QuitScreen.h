#pragma once

#include "engine/tween/Tweens.h"
#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
struct BlurFeature;
}  // namespace engine
class PopupPanelSettings;
class ScreenKit;
class TransitionableLabel;
class UIButton;

// "Are you sure?" over the title. The chosen button grows, then yes quits the game and no
// closes the popup; back does nothing, so a stray back press never quits.
class QuitScreen : public UIScreen {
public:
    static QuitScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Quit; }
    bool TryGoBack() override { return false; }
    void UpdateTexts() override;

    void OnYesButtonPressed();
    void OnNoButtonPressed();

    const PopupPanelSettings* _settings = nullptr;
    UIButton* _noButton = nullptr;
    UIButton* _yesButton = nullptr;
    TransitionableLabel* _messageLabel = nullptr;
    engine::BlurFeature* blurFeature = nullptr;

protected:
    void OnShowStarted() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    void Choose(UIButton& chosen, UIButton& other);
    void SetBlur(bool value);

    engine::TweenHandle _scaleTween;
};

}  // namespace tuko
