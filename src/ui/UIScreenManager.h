#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/SceneSingleton.h"
#include "ui/TransitionState.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenId.h"

namespace tuko {

namespace engine {
class IPlatform;
class PointerDispatcher;
}  // namespace engine

// Owns the screens. Requests only queue; once per frame the manager works the queue off in
// order, answers the back key, and keeps pointer input off while any screen is in transition
// or something holds an interaction block. A transition shows the next screen in the very call
// in which the old one finishes hiding. Every hide saves the preference store.
class UIScreenManager : public SceneSingleton<UIScreenManager> {
public:
    // Set before the first frame: the pointer dispatcher switched by the blocks (the scene's
    // own when left empty), and the platform whose back key the manager answers (none: no key).
    engine::PointerDispatcher* eventSystem = nullptr;
    engine::IPlatform* platform = nullptr;

    void Show(UIScreenId screenId);
    void Hide(UIScreenId screenId);
    void Transition(UIScreenId fromScreenId, UIScreenId toScreenId, UIScreenLayer layer = UIScreenLayer::Default);

    // Nullptr for an id no screen registered under.
    UIScreen* GetScreen(UIScreenId screenId) const;

    bool IsInteractionBlocked() const;
    void BlockInteraction(UIScreen& screen, bool value);
    // Nested blocks without a screen; callers pair true with false.
    void BlockInteraction(bool value);

    void TryGoBack();

    UIScreenId ActiveScreenId() const { return _activeScreenId; }
    UIScreenId LastScreenId() const { return _lastScreenId; }
    const std::vector<UIScreen*>& ActiveScreens() const { return _activeScreens; }
    std::size_t PendingRequestCount() const { return _pendingEvents.size(); }
    // Registered screens now in ShowStart or HideStart.
    std::size_t ActiveTransitionCount() const { return _screensInTransition.size(); }

    engine::Event<UIScreenId> ScreenBecameActive;
    engine::Event<UIScreenId> ScreenBecameInactive;
    engine::Event<UIScreenId, TransitionState> ScreenStateChanged;
    engine::Event<UIScreenEventData> ScreenEvent;

    // Works the queue off now; the frame update calls it. Public for benchmarks and tools.
    void ProcessRequests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    struct PendingShow {
        UIScreen* showing = nullptr;
        engine::Subscription hideFinished;
    };

    void Register(UIScreen& screen);
    void Carry(const UIScreenEventData& request);
    void ShowAfterHide(UIScreen& hiding, UIScreen& showing);
    void OnScreenStateChanged(UIScreen& screen, TransitionState state);
    void RefreshInputDispatcher();

    std::map<UIScreenId, UIScreen*> _screenById;
    std::vector<engine::Subscription> _screenStateChanged;
    std::vector<UIScreen*> _activeScreens;
    std::deque<UIScreenEventData> _pendingEvents;
    std::set<UIScreen*> _screensBlockingInteraction;
    std::set<UIScreen*> _screensInTransition;
    std::vector<std::unique_ptr<PendingShow>> _pendingShows;
    UIScreenId _lastScreenId = UIScreenId::None;
    UIScreenId _activeScreenId = UIScreenId::None;
    std::int32_t _blockInteractionSemaphore = 0;
};

}  // namespace tuko
