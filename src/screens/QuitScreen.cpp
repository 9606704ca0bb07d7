/*
 * Builds the popup that asks whether to leave the game and carries out the answer. Either button
 * goes through Choose, which blocks input, hides the other button and scales the chosen one; a
 * scheduled call then quits the frame loop or closes the popup. The delays leave time for that
 * feedback to be seen. The screen shows and hides its two buttons itself, since they are not in
 * its list of transitionables.
 */
#include "screens/QuitScreen.h"

#include "engine/core/FrameLoop.h"
#include "engine/render/RenderSettings.h"
#include "foundation/EventScheduler.h"
#include "screens/ScreenKit.h"
#include "services/LanguageManager.h"
#include "ui/PopupPanelSettings.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko {

QuitScreen& QuitScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Quit", 21);
    auto& screen = node.Add<QuitScreen>();
    screen.isPopup = true;
    screen._settings = &kit.style.popup;
    screen.blurFeature = &kit.scene.Service<engine::RenderSettings>().blur;
    engine::Node& safe = ScreenKit::SafeArea(node);
    auto& panel = kit.Panel(safe, {460, 330}, {0, 0}, 0);
    screen._messageLabel = &kit.Label(panel.GetNode(), "Message", 30, {0, 70}, {400, 120}, 1);
    // The buttons are shown and hidden by the popup itself, so they are not its children.
    screen._yesButton = &kit.Button(panel.GetNode(), "Yes", {-100, -80}, {170, 88}, 0, kit.style.buttonQuiet);
    screen._noButton = &kit.Button(panel.GetNode(), "No", {100, -80}, {170, 88}, 0, kit.style.button);
    screen.transitionables = {&panel, screen._messageLabel};
    screen._yesButton->Pressed.SubscribeUnscoped([&screen] { screen.OnYesButtonPressed(); });
    screen._noButton->Pressed.SubscribeUnscoped([&screen] { screen.OnNoButtonPressed(); });
    return screen;
}

void QuitScreen::UpdateTexts()
{
    const LanguageManager* language = LanguageManager::Instance();
    if (!language) {
        return;
    }
    if (_messageLabel) {
        _messageLabel->SetText(language->GetText(LanguageTextId::QuitPrompt));
    }
    if (_noButton) {
        ScreenKit::Caption(*_noButton).SetText(language->GetText(LanguageTextId::No));
    }
    if (_yesButton) {
        ScreenKit::Caption(*_yesButton).SetText(language->GetText(LanguageTextId::Yes));
    }
}

void QuitScreen::OnShowStarted()
{
    for (UIButton* button : {_noButton, _yesButton}) {
        if (button) {
            // Choose leaves the picked button scaled, so the size is reset before the popup is
            // shown again.
            button->GetNode().SetLocalScale(glm::vec3(1.0f));
            button->Show(0);
        }
    }
    SetBlur(true);
    UIScreen::OnShowStarted();
}

void QuitScreen::OnHideStarted()
{
    // After a choice the unpicked button has already been told to hide; this also covers the
    // picked one, and both when the popup closes without a choice.
    for (UIButton* button : {_noButton, _yesButton}) {
        if (button) {
            button->Hide(0);
        }
    }
    UIScreen::OnHideStarted();
}

void QuitScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    // Waits for the hide to finish, so the background stays blurred while the popup is still
    // leaving.
    SetBlur(false);
}

void QuitScreen::OnYesButtonPressed()
{
    if (!_yesButton || !_noButton || !_settings) {
        return;
    }
    Choose(*_yesButton, *_noButton);
    // The block stays: the game is on its way out.
    engine::FrameLoop* loop = &Loop();
    EventScheduler::Schedule(_settings->HideAfterSuccessDelay(), [loop] { loop->Quit(); });
}

void QuitScreen::OnNoButtonPressed()
{
    if (!_yesButton || !_noButton || !_settings) {
        return;
    }
    Choose(*_noButton, *_yesButton);
    EventScheduler::Schedule(_settings->HideAfterCancelDelay(), [this] {
        if (UIScreenManager* manager = UIScreenManager::Instance()) {
            // Choose blocked input for this screen, so the block is lifted here before hiding;
            // otherwise it would still be in force after the popup had closed.
            manager->BlockInteraction(*this, false);
            manager->Hide(UIScreenId::Quit);
        }
    });
}

// Callers check _settings first, because it is dereferenced here without a test. Blocking comes
// before the animation so that a second press cannot start another choice during the delay.
void QuitScreen::Choose(UIButton& chosen, UIButton& other)
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->BlockInteraction(*this, true);
    }
    other.Hide(0);
    // Ends a tween left from an earlier choice before its handle is replaced, so that two do not
    // run at once.
    _scaleTween.Kill();
    _scaleTween = engine::ScaleLocal(chosen.GetNode(), _settings->SelectedButtonScale(), _settings->SelectedButtonScaleDuration());
    // An empty curve is not applied, which leaves the tween with its default easing.
    if (!_settings->SelectionButtonScaleEase().Empty()) {
        _scaleTween.SetEase(_settings->SelectionButtonScaleEase());
    }
}

void QuitScreen::SetBlur(bool value)
{
    if (blurFeature) {
        blurFeature->SetActive(value);
    }
}

}  // namespace tuko
