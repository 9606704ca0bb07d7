/*
 * Runs the world select screen's transitions in step with the world hub's. Showing holds back the
 * screen's finish, scrolls to the last played world and starts hub and screen parts a frame later;
 * the hub's finish event then releases the screen and turns taps on. Hiding turns taps off first
 * and waits for the hub in the same way. Picking a world spawns it and moves on to the level
 * select screen.
 */
#include "progression/select/WorldSelectScreen.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Sequencer.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "progression/LevelManager.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/HubFocus.h"
#include "progression/select/HubScroller.h"
#include "progression/select/HubWater.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

// The arguments are taken by value because the coroutine goes on after the call that started it
// has returned. The hub is a bare pointer and must still exist on the next frame.
engine::Sequence ShowNextFrame(WorldHub* hub, std::function<void()> showOwn)
{
    co_await engine::NextFrame();
    if (hub) {
        hub->Show(0);
    }
    showOwn();
}

}  // namespace

void WorldSelectScreen::ListenToHub()
{
    // Show and hide share one subscription: a hide that begins before the show has finished keeps
    // the one already there, so the event is never handled twice.
    if (!worldHub || _listeningToHub) {
        return;
    }
    _listeningToHub = true;
    _hubToken = worldHub->StateChanged.SubscribeUnscoped([this](Transitionable& hub, TransitionState state) { OnWorldStateChanged(hub, state); });
}

void WorldSelectScreen::OnShowStarted()
{
    SetBlockTransitionFinish(true);
    if (levelScroller) {
        levelScroller->SetHorizontalNormalizedPosition(0.0f);
    }
    if (worldHub) {
        _worldSelected = worldHub->WorldSelected.Subscribe([this](const WorldRecord& world) { OnWorldSelected(world); });
        ListenToHub();
        const LevelManager* progress = LevelManager::Instance();
        const std::int32_t lastWorld = progress ? progress->LastPlayedWorldId() : 0;
        const auto& tiles = worldHub->WorldTiles();
        // The first tile is the fallback when no tile's hub has the last played id. With no tiles
        // the focus is null and the scroll stays at 0.
        WorldTile* focus = tiles.empty() ? nullptr : tiles.front();
        for (WorldTile* tile : tiles) {
            if (tile->LevelHub() && tile->LevelHub()->Id == lastWorld) {
                focus = tile;
                break;
            }
        }
        if (focus && levelScroller) {
            // The range and the position use the same two end tiles, so both are on one scale.
            levelScroller->SetRange(*worldHub->LeftMostTile(), *worldHub->RightMostTile());
            const float position = ScrollerPositionFor(focus->GetNode(), *worldHub->LeftMostTile(), *worldHub->RightMostTile());
            levelScroller->SetHorizontalNormalizedPosition(position);
            if (offsetWater) {
                offsetWater->SetTravel(levelScroller->Travel());
                offsetWater->ResetValue(position);
            }
        }
    }
    // The hub and the screen's own parts start together, a frame later, once the view has moved.
    _showSequence.Stop();
    // The handle is kept because the callback captures this screen; OnDestroy stops the sequence
    // so it cannot run afterwards.
    _showSequence = Loop().GetSequencer().Start(ShowNextFrame(worldHub, [this] { UIScreen::OnShowStarted(); }));
}

void WorldSelectScreen::OnShowFinished()
{
    UIScreen::OnShowFinished();
    FollowWithWater(true);
}

void WorldSelectScreen::FollowWithWater(bool follow)
{
    // Dropping the old subscription first keeps repeated calls from stacking followers.
    _water.Reset();
    if (follow && offsetWater && levelScroller) {
        _water = FollowScroller(*levelScroller, *offsetWater);
    }
}

void WorldSelectScreen::OnHideStarted()
{
    if (physicsRaycaster) {
        physicsRaycaster->SetEnabled(false);
    }
    SetBlockTransitionFinish(true);
    _worldSelected.Reset();
    if (worldHub) {
        // Listening starts before Hide, so a finish raised during that call is still heard.
        ListenToHub();
        worldHub->Hide(0);
    }
    FollowWithWater(false);
    if (offsetWater) {
        // The water is reset after it stops following, or a scroller change could move it again.
        offsetWater->ResetValue(0.0f);
    }
    UIScreen::OnHideStarted();
}

void WorldSelectScreen::OnDestroy()
{
    _showSequence.Stop();
    if (worldHub && _listeningToHub) {
        // The subscription is unscoped, so it has to be removed by hand if no finish event has
        // done so.
        worldHub->StateChanged.Unsubscribe(_hubToken);
    }
    UIScreen::OnDestroy();
}

void WorldSelectScreen::OnWorldStateChanged(Transitionable& hub, TransitionState state)
{
    if (state != TransitionState::ShowFinish && state != TransitionState::HideFinish) {
        return;
    }
    hub.StateChanged.Unsubscribe(_hubToken);
    _listeningToHub = false;
    SetBlockTransitionFinish(false);
    if (physicsRaycaster) {
        physicsRaycaster->SetEnabled(state == TransitionState::ShowFinish);
    }
}

void WorldSelectScreen::OnWorldSelected(const WorldRecord& world)
{
    if (auto* progress = LevelManager::Instance()) {
        // The world is spawned before the transition, so the level select screen starts with the
        // chosen one.
        progress->SpawnWorld(world);
    }
    if (auto* screens = UIScreenManager::Instance()) {
        screens->Transition(UIScreenId::WorldSelect, UIScreenId::LevelSelect, UIScreenLayer::Default);
    }
}

bool WorldSelectScreen::TryGoBack()
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->Transition(UIScreenId::WorldSelect, UIScreenId::Title, UIScreenLayer::Default);
    }
    return false;
}

}  // namespace tuko
