/*
 * Keeps the back, pause and settings buttons in step with the screen below them. The manager's
 * ScreenEvent hides what the coming screen does not want, and ScreenBecameActive then shows what
 * it does; both go through EvaluateButtons. A button set moving is held in _activeTransitionables
 * until it reports its target state, and interaction is blocked while that map has entries. The
 * subscriptions capture this screen, so what OnStart subscribes OnDestroy has to drop.
 */
#include "screens/ControlsScreen.h"

#include <glm/vec3.hpp>

#include "engine/scene/Node.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"
#include "world/scenery/BobSettings.h"

namespace tuko {

namespace {

// Read afresh on each call, so finishing the tutorial takes effect at the next evaluation. A flag
// that was never saved counts as not completed.
bool HubTutorialCompleted() { return GameConfig::GetBool(GameDataIds::HasCompletedLevelHubTutorial, false); }

}  // namespace

bool ControlsScreen::IsLeftAlone(UIScreenId id)
{
    switch (id) {
    case UIScreenId::None:
    case UIScreenId::Controls:
    case UIScreenId::Pause:
    case UIScreenId::Dialog:
    case UIScreenId::Busy:
    case UIScreenId::Quit:
        return true;
    default:
        return false;
    }
}

bool ControlsScreen::WantsBack(UIScreenId id)
{
    switch (id) {
    case UIScreenId::Title:
    case UIScreenId::Game:
    case UIScreenId::Victory:
    case UIScreenId::Tutorial:
    case UIScreenId::Story:
        return false;
    case UIScreenId::Settings:
        return true;
    case UIScreenId::LevelSelect:
        // Until Tuko has walked the player through the hub there is nowhere to go back to.
        return HubTutorialCompleted();
    default:
        return true;
    }
}

bool ControlsScreen::WantsSettings(UIScreenId id)
{
    switch (id) {
    case UIScreenId::Title:
    case UIScreenId::Game:
    case UIScreenId::Victory:
    case UIScreenId::Tutorial:
    case UIScreenId::Story:
    case UIScreenId::Settings:
        return false;
    case UIScreenId::LevelSelect:
        return HubTutorialCompleted();
    default:
        return true;
    }
}

void ControlsScreen::OnStart()
{
    UIScreen::OnStart();
    if (auto* screens = UIScreenManager::Instance()) {
        _screenEventToken = screens->ScreenEvent.SubscribeUnscoped([this](UIScreenEventData data) { OnScreenEvent(data); });
        _becameActiveToken = screens->ScreenBecameActive.SubscribeUnscoped([this](UIScreenId id) { OnScreenBecameActive(id); });
    }
    if (_backButton) {
        _backToken = _backButton->Pressed.SubscribeUnscoped([this] { OnBackButtonPressed(); });
    }
    if (_pauseButton) {
        _pauseToken = _pauseButton->Pressed.SubscribeUnscoped([this] { OnPauseButtonPressed(); });
    }
    if (_settingsButton) {
        _settingsToken = _settingsButton->Pressed.SubscribeUnscoped([this] { OnSettingsButtonPressed(); });
    }
}

void ControlsScreen::OnDestroy()
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->ScreenEvent.Unsubscribe(_screenEventToken);
        screens->ScreenBecameActive.Unsubscribe(_becameActiveToken);
    }
    if (_backButton) {
        _backButton->Pressed.Unsubscribe(_backToken);
    }
    if (_pauseButton) {
        _pauseButton->Pressed.Unsubscribe(_pauseToken);
    }
    if (_settingsButton) {
        _settingsButton->Pressed.Unsubscribe(_settingsToken);
    }
    // Buttons may still be mid-move here; their handlers point at this screen and must go before
    // it does.
    for (auto& [transitionable, pending] : _activeTransitionables) {
        transitionable->StateChanged.Unsubscribe(pending.token);
    }
    _activeTransitionables.clear();
    _bob.Kill();
    UIScreen::OnDestroy();
}

void ControlsScreen::OnShowFinished()
{
    UIScreen::OnShowFinished();
    if (!bobSettings) {
        return;
    }
    engine::Node& target = bobTarget ? *bobTarget : GetNode();
    // The move is relative and loops until killed, so a bob left from an earlier show would add
    // its own movement to the new one.
    _bob.Kill();
    _bob = engine::BlendableMoveLocalBy(target, glm::vec3(0.0f, bobSettings->bobAmount, 0.0f), bobSettings->loopDuration)
               .SetEase(bobSettings->bobEase)
               .SetLoops(-1);
}

void ControlsScreen::OnBackButtonPressed()
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->TryGoBack();
    }
}

// The pause button is the back key: over the game, back opens the pause screen.
void ControlsScreen::OnPauseButtonPressed() { OnBackButtonPressed(); }

void ControlsScreen::OnSettingsButtonPressed()
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->Transition(screens->ActiveScreenId(), UIScreenId::Settings);
    }
}

void ControlsScreen::OnScreenEvent(const UIScreenEventData& data)
{
    if (!IsLeftAlone(data.ShowingScreenId())) {
        EvaluateButtons(data.ShowingScreenId(), false);
    }
}

void ControlsScreen::OnScreenBecameActive(UIScreenId id)
{
    if (!IsLeftAlone(id)) {
        EvaluateButtons(id, true);
    }
}

// Each button is touched when its wish equals onlyShow: wanted buttons in the showing pass,
// unwanted ones in the hiding pass. For Settings, which wants back but not settings, the request
// hides pause and settings, and becoming active shows back. Pause is only ever hidden here;
// GameScreen shows its own pause button once play begins.
void ControlsScreen::EvaluateButtons(UIScreenId panelId, bool onlyShow)
{
    // Counts the moves started in this pass and is handed to Show or Hide. When the level select
    // shows both buttons, back gets 0 and settings gets 1; a button already in place uses up no
    // number.
    std::int32_t offset = 0;
    if (onlyShow == WantsBack(panelId)) {
        ToggleTransitionables(_backButton, onlyShow, offset);
    }
    if (!onlyShow) {
        ToggleTransitionables(_pauseButton, false, offset);
    }
    if (onlyShow == WantsSettings(panelId)) {
        ToggleTransitionables(_settingsButton, onlyShow, offset);
    }
    UpdateInteractionBlock();
}

void ControlsScreen::ToggleTransitionables(Transitionable* transitionable, bool value, std::int32_t& offset)
{
    if (!transitionable) {
        return;
    }
    const TransitionState target = value ? TransitionState::ShowFinish : TransitionState::HideFinish;
    if (transitionable->State() == target) {
        return;
    }
    // A button turned round mid-move waits for its new end only.
    if (auto it = _activeTransitionables.find(transitionable); it != _activeTransitionables.end()) {
        transitionable->StateChanged.Unsubscribe(it->second.token);
        _activeTransitionables.erase(it);
    }
    // Subscribed and recorded before the move starts, so a state change raised inside Show or Hide
    // already finds its entry.
    const auto token = transitionable->StateChanged.SubscribeUnscoped(
        [this](Transitionable& t, TransitionState state) { OnToggledStateChanged(t, state); });
    _activeTransitionables[transitionable] = {target, token};
    const bool started = value ? transitionable->Show(offset) : transitionable->Hide(offset);
    if (!started) {
        // Refused (already on its way there): nothing to wait for.
        if (auto it = _activeTransitionables.find(transitionable); it != _activeTransitionables.end()) {
            transitionable->StateChanged.Unsubscribe(it->second.token);
            _activeTransitionables.erase(it);
        }
        return;
    }
    ++offset;
}

// States on the way to the target are ignored. Reaching it ends the wait for this button, and the
// last one to arrive lifts the interaction block.
void ControlsScreen::OnToggledStateChanged(Transitionable& transitionable, TransitionState state)
{
    auto it = _activeTransitionables.find(&transitionable);
    if (it == _activeTransitionables.end() || it->second.target != state) {
        return;
    }
    transitionable.StateChanged.Unsubscribe(it->second.token);
    _activeTransitionables.erase(it);
    if (_activeTransitionables.empty()) {
        UpdateInteractionBlock();
    }
}

void ControlsScreen::UpdateInteractionBlock()
{
    // The block is worked out from the map rather than counted, so calling this again with the
    // same moves pending asks for the same thing.
    if (auto* screens = UIScreenManager::Instance()) {
        screens->BlockInteraction(*this, !_activeTransitionables.empty());
    }
}

}  // namespace tuko
