/*
 * Builds the pause popup and ties the play timer and the background blur to its showing and
 * hiding. Both buttons only ask the screen manager to hide or change screens; the timer and blur
 * are then handled in the show and hide callbacks, so each way of closing the popup ends in the
 * same cleanup. The singletons are looked up when needed, and a missing one skips its step.
 */
#include "screens/PauseScreen.h"

#include "engine/render/RenderSettings.h"
#include "puzzle/GameController.h"
#include "screens/ScreenKit.h"
#include "services/LanguageManager.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko {

PauseScreen& PauseScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Pause", 20);
    auto& screen = node.Add<PauseScreen>();
    screen.isPopup = true;
    screen.blurFeature = &kit.scene.Service<engine::RenderSettings>().blur;
    engine::Node& safe = ScreenKit::SafeArea(node);
    auto& panel = kit.Panel(safe, {440, 420}, {0, 0}, 0);
    screen.pausedLabel = &kit.Label(panel.GetNode(), "Paused", 44, {0, 130}, {400, 70}, 1);
    screen.resumeButton = &kit.Button(panel.GetNode(), "Resume", {0, 10}, {320, 88}, 2, kit.style.button);
    screen.quitButton = &kit.Button(panel.GetNode(), "Quit", {0, -110}, {320, 88}, 3, kit.style.buttonQuiet);
    screen.transitionables = {&panel, screen.pausedLabel, screen.resumeButton, screen.quitButton};
    screen.resumeButton->Pressed.SubscribeUnscoped([&screen] { screen.OnResumeButtonPressed(); });
    screen.quitButton->Pressed.SubscribeUnscoped([&screen] { screen.OnBackToLevelSelectButtonPressed(); });
    return screen;
}

void PauseScreen::OnCreate()
{
    UIScreen::OnCreate();
    SetBlur(false);
}

// Back counts as Resume: the hide is requested here, and false is returned whether or not a
// manager was there to take the request.
bool PauseScreen::TryGoBack()
{
    OnResumeButtonPressed();
    return false;
}

void PauseScreen::UpdateTexts()
{
    const LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the English captions given in Create stay in place.
    if (!language) {
        return;
    }
    if (pausedLabel) {
        pausedLabel->SetText(language->GetText(LanguageTextId::Paused));
    }
    if (resumeButton) {
        ScreenKit::Caption(*resumeButton).SetText(language->GetText(LanguageTextId::Resume));
    }
    if (quitButton) {
        ScreenKit::Caption(*quitButton).SetText(language->GetText(LanguageTextId::Quit));
    }
}

void PauseScreen::OnResumeButtonPressed()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->Hide(UIScreenId::Pause);
    }
}

void PauseScreen::OnBackToLevelSelectButtonPressed()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        // The popup is a screen of its own, so it is hidden separately; the transition names only
        // the game and level selection.
        manager->Hide(UIScreenId::Pause);
        manager->Transition(UIScreenId::Game, UIScreenId::LevelSelect);
    }
}

void PauseScreen::OnShowStarted()
{
    // Stopped as the popup starts to show and restarted only once its hide has finished, so
    // neither animation costs play time.
    if (GameController* controller = GameController::Instance()) {
        controller->StopTimer();
    }
    SetBlur(true);
    UIScreen::OnShowStarted();
}

void PauseScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    SetBlur(false);
    if (GameController* controller = GameController::Instance()) {
        controller->StartTimer();
    }
}

// The blur belongs to the shared render settings, and QuitScreen switches the same one.
void PauseScreen::SetBlur(bool value)
{
    if (blurFeature) {
        blurFeature->SetActive(value);
    }
}

}  // namespace tuko
