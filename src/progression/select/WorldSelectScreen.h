#pragma once

#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "engine/core/Subscription.h"
#include "ui/UIScreen.h"

namespace tuko {

class HubScroller;
class HubWater;
class WorldHub;
struct WorldRecord;
namespace engine {
class PhysicsRaycaster;
}

// Puts the world hub in front of the player and enters the world tapped. The hub shows and
// hides alongside the screen, and the screen's transition ends only once the hub's has.
class WorldSelectScreen : public UIScreen {
public:
    engine::PhysicsRaycaster* physicsRaycaster = nullptr;
    WorldHub* worldHub = nullptr;
    HubScroller* levelScroller = nullptr;
    HubWater* offsetWater = nullptr;  // may be empty

    UIScreenId Id() const override { return UIScreenId::WorldSelect; }
    bool TryGoBack() override;

    void OnWorldSelected(const WorldRecord& world);
    void OnWorldStateChanged(Transitionable& hub, TransitionState state);

protected:
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnDestroy() override;

private:
    void ListenToHub();
    void FollowWithWater(bool follow);

    engine::Subscription _worldSelected;  // while shown
    StateChangedEvent::Token _hubToken = 0;
    bool _listeningToHub = false;
    engine::SequenceHandle _showSequence;
    engine::Subscription _water;
};

}  // namespace tuko
