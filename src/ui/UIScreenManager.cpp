#include "ui/UIScreenManager.h"

#include <algorithm>
#include <string>

#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/IPlatform.h"
#include "ui/KeyboardFocus.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/GameConfig.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"

namespace tuko {

void UIScreenManager::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

void UIScreenManager::OnStart()
{
    // Sized once so the big show/hide waves of board and hub tiles never grow the pools in play.
    GetScene().Service<engine::Tweens>().SetCapacity(500, 250);
    if (!eventSystem) {
        eventSystem = &GetScene().Service<engine::PointerDispatcher>();
    }

    if (platform) {
        GetScene().Service<KeyboardFocus>().Attach(*platform, GetNode());
    }

    // Screens are hidden by their canvas, never by deactivating their node.
    for (UIScreen* screen : GetNode().GetAllInChildren<UIScreen>(false)) {
        Register(*screen);
    }
    for (const UIScreenId id : {UIScreenId::Controls, UIScreenId::Title}) {
        if (_screenById.contains(id)) {
            Show(id);
        }
    }
    RefreshInputDispatcher();
}

void UIScreenManager::OnDestroy()
{
    if (platform) {
        GetScene().Service<KeyboardFocus>().Detach();
    }
    _screenStateChanged.clear();
    _pendingShows.clear();
    SceneSingleton::OnDestroy();
}

void UIScreenManager::Register(UIScreen& screen)
{
    const UIScreenId id = screen.Id();
    if (!_screenById.emplace(id, &screen).second) {
        engine::log::Error(std::string("screens: two screens claim the id ") + ToString(id) + "; keeping the first (\""
            + _screenById[id]->GetNode().Name() + "\"), ignoring \"" + screen.GetNode().Name() + "\"");
        return;
    }
    _screenStateChanged.push_back(screen.StateChanged.Subscribe(
        [this, &screen](Transitionable&, TransitionState state) { OnScreenStateChanged(screen, state); }));
}

UIScreen* UIScreenManager::GetScreen(UIScreenId screenId) const
{
    const auto it = _screenById.find(screenId);
    return it == _screenById.end() ? nullptr : it->second;
}

void UIScreenManager::Show(UIScreenId screenId) { _pendingEvents.emplace_back(UIScreenId::None, screenId, UIScreenLayer::Default); }

void UIScreenManager::Hide(UIScreenId screenId) { _pendingEvents.emplace_back(screenId, UIScreenId::None, UIScreenLayer::Default); }

void UIScreenManager::Transition(UIScreenId fromScreenId, UIScreenId toScreenId, UIScreenLayer layer)
{
    _pendingEvents.emplace_back(fromScreenId, toScreenId, layer);
}

void UIScreenManager::OnUpdate(float /*deltaTime*/)
{
    ProcessRequests();
    if (platform && platform->BackPressed()) {
        TryGoBack();
    }
}

void UIScreenManager::ProcessRequests()
{
    // Requests made while working the queue join its end and are carried out in this pass too.
    while (!_pendingEvents.empty()) {
        const UIScreenEventData request = _pendingEvents.front();
        _pendingEvents.pop_front();
        Carry(request);
        ScreenEvent.Raise(request);
    }
}

void UIScreenManager::Carry(const UIScreenEventData& request)
{
    const auto lookup = [this](UIScreenId id) -> UIScreen* {
        if (id == UIScreenId::None) {
            return nullptr;
        }
        UIScreen* screen = GetScreen(id);
        if (!screen) {
            engine::log::Warning(std::string("screens: no screen is registered as ") + ToString(id));
        }
        return screen;
    };
    UIScreen* hiding = lookup(request.HidingScreenId());
    UIScreen* showing = lookup(request.ShowingScreenId());
    if (hiding && showing) {
        ShowAfterHide(*hiding, *showing);
        hiding->Hide(0);
        GameConfig::Save();
    } else if (showing) {
        showing->Show(0);
    } else if (hiding) {
        hiding->Hide(0);
        GameConfig::Save();
    }
}

void UIScreenManager::ShowAfterHide(UIScreen& hiding, UIScreen& showing)
{
    // Nothing left to wait for: a screen already gone would otherwise hold the next one back
    // until its own next hide.
    if (hiding.State() == TransitionState::HideFinish) {
        showing.Show(0);
        return;
    }
    auto pending = std::make_unique<PendingShow>();
    PendingShow* entry = pending.get();
    entry->showing = &showing;
    entry->hideFinished = hiding.StateChanged.Subscribe([this, entry](Transitionable&, TransitionState state) {
        if (state != TransitionState::HideFinish) {
            return;
        }
        UIScreen* next = entry->showing;
        // Dropping the entry ends its subscription: this handler runs once.
        std::erase_if(_pendingShows, [entry](const auto& p) { return p.get() == entry; });
        next->Show(0);
    });
    _pendingShows.push_back(std::move(pending));
}

void UIScreenManager::OnScreenStateChanged(UIScreen& screen, TransitionState state)
{
    // Counted per screen rather than per event: a hide that interrupts a show raises two starts
    // and one finish, and must not leave input blocked for good.
    if (IsInTransition(state)) {
        _screensInTransition.insert(&screen);
    } else {
        _screensInTransition.erase(&screen);
    }
    RefreshInputDispatcher();

    const UIScreenId id = screen.Id();
    if (state == TransitionState::HideFinish) {
        std::erase(_activeScreens, &screen);
        ScreenBecameInactive.Raise(id);
    }
    if (state == TransitionState::ShowStart) {
        if (!screen.IsPopup()) {
            _lastScreenId = _activeScreenId;
            _activeScreenId = id;
        }
        // A show that interrupts the screen's hide makes it the newest again, not a second entry.
        std::erase(_activeScreens, &screen);
        _activeScreens.push_back(&screen);
        ScreenBecameActive.Raise(id);
        if (screen.PlayAppearSound()) {
            AudioEventPlayer::Play(screen.IsPopup() ? AudioEventIds::PopupAppear : AudioEventIds::ButtonsAppear);
        }
    }
    ScreenStateChanged.Raise(id, state);
}

bool UIScreenManager::IsInteractionBlocked() const
{
    return !_screensInTransition.empty() || !_screensBlockingInteraction.empty() || _blockInteractionSemaphore != 0;
}

void UIScreenManager::BlockInteraction(UIScreen& screen, bool value)
{
    if (value) {
        _screensBlockingInteraction.insert(&screen);
    } else {
        _screensBlockingInteraction.erase(&screen);
    }
    RefreshInputDispatcher();
}

void UIScreenManager::BlockInteraction(bool value)
{
    if (value) {
        ++_blockInteractionSemaphore;
    } else if (_blockInteractionSemaphore > 0) {
        --_blockInteractionSemaphore;
    } else {
        // An unpaired release would otherwise block input for the rest of the run.
        engine::log::Warning("screens: interaction released more often than it was blocked");
    }
    RefreshInputDispatcher();
}

void UIScreenManager::RefreshInputDispatcher()
{
    if (eventSystem) {
        eventSystem->SetEnabled(!IsInteractionBlocked());
    }
}

void UIScreenManager::TryGoBack()
{
    if (IsInteractionBlocked() || _lastScreenId == UIScreenId::None) {
        return;
    }
    if (_activeScreens.size() < 2 || _activeScreens[_activeScreens.size() - 2]->State() != TransitionState::ShowFinish) {
        return;
    }
    if (_activeScreens.back()->TryGoBack()) {
        Transition(_activeScreenId, _lastScreenId, UIScreenLayer::Default);
    }
}

}  // namespace tuko
