/*
 * Runs one visit to a world's hub from stored progress. Creation files the paths by tile, and
 * PrepareCharacters puts the characters on their tiles. Each show then works out the tile states,
 * listens for taps and colours the paths from those states, while each character waits for its own
 * tile to finish showing. Taps come back through OnTileSelected. Hiding undoes the visit, with the
 * subscriptions dropped at its start and the highlight copies at its end. The _tutorial flag is a
 * copy, refreshed only in OnCreate and PrepareCharacters, so the latter has to run before a show
 * for the tile states to be current.
 */
#include "progression/hubs/LevelHub.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "foundation/GameLoop.h"
#include "progression/LevelManager.h"
#include "progression/hubs/HubCharacter.h"
#include "progression/hubs/HubTilePath.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/TransferTile.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

const std::string& EmptyName()
{
    // Static, so the reference Name() hands out when there is no world stays valid after the call.
    static const std::string empty;
    return empty;
}

}  // namespace

std::int32_t LevelHub::Id() const { return world ? world->Id : 0; }
const std::string& LevelHub::Name() const { return world ? world->Name : EmptyName(); }
const WorldRecord* LevelHub::NextWorld() const { return world ? world->NextWorld : nullptr; }

bool LevelHub::HubTutorialCompleted() const { return GameConfig::GetBool(GameDataIds::HasCompletedLevelHubTutorial, false); }

void LevelHub::Initialize()
{
    // OnCreate calls this too, and the first call wins: level tiles added later do not reach
    // Levels(). Entries keep the order of levelTiles, with a null where a tile has no level.
    if (_initialized) {
        return;
    }
    _initialized = true;
    _levels.clear();
    for (const LevelTile* tile : levelTiles) {
        _levels.push_back(tile->LevelData());
    }
}

void LevelHub::OnCreate()
{
    TransitionableComposite::OnCreate();
    Initialize();
    // Each path is filed under both of its ends, so a tile finds its neighbours whichever way
    // round the path was laid. DetermineTileState and the exit's recolouring in OnHideStarted rely
    // on this.
    for (HubTilePath* path : paths) {
        _pathsByEntry[path->Tile1()].push_back(path);
        _pathsByEntry[path->Tile2()].push_back(path);
    }
    _animations = GetNode().GetAllInChildren<engine::ClipPlayer>(true);
    for (engine::ClipPlayer* animation : _animations) {
        animation->Stop();
    }
    _highlights.SetTemplate(settings ? settings->highlightTemplate : nullptr);
    _tutorial = !HubTutorialCompleted();
    _focusTarget = enterTile ? &enterTile->GetNode() : nullptr;
}

void LevelHub::OnDestroy()
{
    StopListening();
    // These subscriptions are unscoped and capture this, so they must be removed by hand or a tile
    // could call into a destroyed hub.
    StopWaitingOnTiles();
    _highlights.KillFade();
    TransitionableComposite::OnDestroy();
}

// Completion is tested before the neighbours, so a finished level stays Completed whatever
// surrounds it. Take entry - A - B - exit with only A finished and the tutorial done: the entry
// and A are Completed, B is Unlocked through A, and the exit is Locked because B is not finished.
// Finishing B unlocks the exit, and collecting the item completes it. During the tutorial stored
// progress is ignored, so A is Unlocked through the entry and the rest stay Locked.
TileState LevelHub::DetermineTileState(const HubTile& tile, bool /*forceUnlock*/) const
{
    const LevelManager* progress = LevelManager::Instance();
    if (tile.Type() == HubTileType::Transfer) {
        if (&tile == enterTile) {
            return TileState::Completed;
        }
        if (!_tutorial && progress && world && progress->HasCollectedWorldItem(*world)) {
            return TileState::Completed;
        }
    }
    if (tile.Type() == HubTileType::Level) {
        const LevelData* level = static_cast<const LevelTile&>(tile).LevelData();
        if (!_tutorial && progress && level && progress->HasCompletedLevel(level->Id())) {
            return TileState::Completed;
        }
    }
    const auto entry = _pathsByEntry.find(&tile);
    if (entry == _pathsByEntry.end()) {
        return TileState::Locked;
    }
    for (const HubTilePath* path : entry->second) {
        const HubTile* other = path->Other(tile);
        if (!other) {
            continue;
        }
        if (other->Type() == HubTileType::Level) {
            // While the hub tutorial runs only the entry opens tiles.
            const LevelData* level = static_cast<const LevelTile*>(other)->LevelData();
            if (!_tutorial && progress && level && progress->HasCompletedLevel(level->Id())) {
                return TileState::Unlocked;
            }
        } else if (other->Type() == HubTileType::Transfer && other == enterTile) {
            return TileState::Unlocked;
        }
    }
    return TileState::Locked;
}

// Sets the tile's state and returns the marker material for it; an unlocked tile glows unless
// the hub tutorial unlocked it.
std::shared_ptr<engine::Material> LevelHub::ApplyTileState(HubTile& tile, bool forceUnlock)
{
    tile.SetTileState(DetermineTileState(tile, forceUnlock));
    switch (tile.GetTileState()) {
    case TileState::Unlocked:
        if (!forceUnlock) {
            // Each call adds a further copy to the tile, so an unlocked tile should come through
            // here once per show.
            _highlights.Add(tile.GetNode());
        }
        return settings ? settings->tileUnlockedMaterial : nullptr;
    case TileState::Locked:
        return settings ? settings->tileLockedMaterial : nullptr;
    case TileState::Completed:
        return settings ? settings->tileCompletedMaterial : nullptr;
    }
    return nullptr;
}

void LevelHub::PrepareTile(LevelTile& tile, bool forceUnlock)
{
    const std::shared_ptr<engine::Material> marker = ApplyTileState(tile, forceUnlock);
    tile.SetMaterial(marker, settings ? settings->difficultyCompletedMaterial : nullptr);
    Listen(tile);
}

void LevelHub::PrepareTile(TransferTile& tile, bool forceUnlock)
{
    tile.SetMaterial(ApplyTileState(tile, forceUnlock));
    Listen(tile);
}

void LevelHub::SetHighlights() { _highlights.Fade(GetNode(), 1.0f, HubHighlights::FadeDuration); }

void LevelHub::ColourPath(HubTilePath& path)
{
    if (!settings || !path.Tile1() || !path.Tile2()) {
        return;
    }
    // Reads the states already stored on both ends, so both tiles must have gone through
    // ApplyTileState first.
    switch (PathLook(path.Tile1()->GetTileState(), path.Tile2()->GetTileState())) {
    case TileState::Completed:
        path.SetMaterial(settings->pathCompletedMaterial);
        break;
    case TileState::Unlocked:
        path.SetMaterial(settings->pathUnlockedMaterial);
        break;
    case TileState::Locked:
        path.SetMaterial(settings->pathLockedMaterial);
        break;
    }
}

void LevelHub::Listen(HubTile& tile)
{
    // One subscription per tile, however often it is prepared: a second would run OnTileSelected
    // twice for a single tap.
    for (const auto& [listened, subscription] : _tileSelected) {
        if (listened == &tile) {
            return;
        }
    }
    _tileSelected.emplace_back(&tile, tile.Selected.Subscribe([this](HubTile& selected) { OnTileSelected(selected); }));
}

void LevelHub::StopListening()
{
    _tileSelected.clear();
}

void LevelHub::OnShowStarted()
{
    for (LevelTile* tile : levelTiles) {
        PrepareTile(*tile, false);
    }
    if (enterTile) {
        PrepareTile(*enterTile, false);
    }
    if (exitTile) {
        PrepareTile(*exitTile, false);
    }
    for (HubTilePath* path : paths) {
        ColourPath(*path);
    }
    // The copies share one material, so this zeroes the glow of every tile prepared above before
    // the base call shows them. Without it they would appear at whatever opacity the material last
    // held.
    _highlights.Fade(GetNode(), 0.0f, 0.0f);
    for (engine::ClipPlayer* animation : _animations) {
        animation->Play();
    }
    // The tiles show only now, in their final look.
    TransitionableComposite::OnShowStarted();
}

void LevelHub::OnShowFinished()
{
    TransitionableComposite::OnShowFinished();
    // During the hub tutorial the tutorial's last step fades them in.
    if (HubTutorialCompleted()) {
        SetHighlights();
    }
}

// Parks the character on the tile and arms the wait for the tile's ShowFinish. The tile may still
// be small or out of place here, so the matching state handler sets the final position later.
void LevelHub::PlaceOn(HubCharacter& character, HubTile& tile, bool isTuko)
{
    engine::Node& node = character.Presence().GetNode();
    node.SetPosition(tile.GetNode().Position());
    // He keeps his size as the tile shown would have it: a tile still shrunk for its show
    // must not blow him up as it grows.
    const glm::vec3 size = node.LossyScale();
    node.SetParent(&tile.GetNode(), true);
    const engine::Node* under = tile.GetNode().Parent();
    const glm::vec3 shownTile = (under ? under->LossyScale() : glm::vec3(1.0f)) * tile.InitialScale();
    // A zero on any axis cannot be divided by; the scale left by SetParent then stands.
    if (shownTile.x != 0.0f && shownTile.y != 0.0f && shownTile.z != 0.0f) {
        // For a size of 1 on a tile whose shown scale is 2, the local scale becomes 0.5 and he
        // ends at 2 * 0.5 = 1. Keeping his world size on a tile still at 0.1 would give a local
        // scale of 10, and 20 once the tile had grown.
        node.SetLocalScale(size / shownTile);
    }
    HubTile*& waitingOn = isTuko ? _tukoTile : _ruvoTile;
    StateChangedEvent::Token& token = isTuko ? _tukoToken : _ruvoToken;
    // The token belongs to the tile waited on before, so it is given back before both are
    // overwritten. Otherwise that tile's ShowFinish would still move the character.
    if (waitingOn) {
        waitingOn->StateChanged.Unsubscribe(token);
    }
    waitingOn = &tile;
    token = tile.StateChanged.SubscribeUnscoped([this, isTuko](Transitionable& shown, TransitionState state) {
        auto& hubTile = static_cast<HubTile&>(shown);
        if (isTuko) {
            OnTukoTileStateChanged(hubTile, state);
        } else {
            OnRuvoTileStateChanged(hubTile, state);
        }
    });
}

void LevelHub::StopWaitingOnTiles()
{
    if (_tukoTile) {
        _tukoTile->StateChanged.Unsubscribe(_tukoToken);
        _tukoTile = nullptr;
    }
    if (_ruvoTile) {
        _ruvoTile->StateChanged.Unsubscribe(_ruvoToken);
        _ruvoTile = nullptr;
    }
}

void LevelHub::PrepareCharacters()
{
    _tutorial = !HubTutorialCompleted();
    const LevelManager* progress = LevelManager::Instance();
    const std::int32_t lastPlayed = progress ? progress->LastPlayedLevelId() : -1;
    auto lastPlayedTile = [&]() -> LevelTile* {
        if (lastPlayed < 0) {
            return nullptr;
        }
        for (LevelTile* tile : levelTiles) {
            if (tile->LevelData() && tile->LevelData()->Id() == lastPlayed) {
                return tile;
            }
        }
        return nullptr;
    };

    if (!_tutorial && progress && world && progress->HasCollectedWorldItem(*world)) {
        // A finished world: Tuko celebrates on the exit and Ruvo is gone.
        if (tuko) {
            tuko->SetBool("Celebrate", true);
            if (exitTile) {
                PlaceOn(*tuko, *exitTile, true);
            }
        }
        _focusTarget = exitTile ? &exitTile->GetNode() : nullptr;
        // The last played level, if it is in this hub, takes the scroller's focus from the exit,
        // while Tuko still stands on the exit.
        if (LevelTile* tile = lastPlayedTile()) {
            _focusTarget = &tile->GetNode();
        }
        // Leaving before Ruvo's PlaceOn means no wait is armed for him, so no tile's ShowFinish
        // brings him out.
        return;
    }
    if (tuko) {
        tuko->SetBool("Celebrate", false);
    }
    if (!_tutorial && lastPlayed >= 0) {
        // If the last played level is not in this hub, Tuko is not moved and the focus rests on
        // wherever he already stands.
        _focusTarget = tuko ? &tuko->Presence().GetNode() : (enterTile ? &enterTile->GetNode() : nullptr);
        if (LevelTile* tile = lastPlayedTile()) {
            _focusTarget = &tile->GetNode();
            if (tuko) {
                PlaceOn(*tuko, *tile, true);
            }
        }
    } else {
        _focusTarget = enterTile ? &enterTile->GetNode() : nullptr;
        if (tuko && enterTile) {
            PlaceOn(*tuko, *enterTile, true);
        }
    }
    if (ruvo && exitTile) {
        PlaceOn(*ruvo, *exitTile, false);
    }
}

float LevelHub::ScrollerPosition() const
{
    if (!_focusTarget || !enterTile || !exitTile) {
        return 0.0f;
    }
    const float start = enterTile->GetNode().Position().x;
    const float end = exitTile->GetNode().Position().x;
    // Equal ends would divide by zero below.
    if (start == end) {
        return 0.0f;
    }
    // With the entry at x = 0, the exit at 10 and the focus at 4 this gives 0.4, and a focus at 12
    // is held at 1. An exit to the left works too: from 10 to 0 with the focus at 7, -3 / -10
    // gives 0.3.
    return std::clamp((_focusTarget->Position().x - start) / (end - start), 0.0f, 1.0f);
}

void LevelHub::OnTukoTileStateChanged(HubTile& tile, TransitionState state)
{
    if (state != TransitionState::ShowFinish || !tuko) {
        return;
    }
    tile.StateChanged.Unsubscribe(_tukoToken);
    _tukoTile = nullptr;
    engine::Node& node = tuko->Presence().GetNode();
    // The position is taken again now that the tile has finished its show. Reinitialize has to
    // follow both the move and the turn, so the captured pose includes them, and come before
    // ShowTuko, which plays towards that pose.
    node.SetPosition(tile.GetNode().Position());
    node.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    tuko->Pose().Reinitialize();
    if (HubTutorialCompleted()) {
        ShowTuko();
    }
}

void LevelHub::OnRuvoTileStateChanged(HubTile& tile, TransitionState state)
{
    if (state != TransitionState::ShowFinish || !ruvo) {
        return;
    }
    tile.StateChanged.Unsubscribe(_ruvoToken);
    _ruvoTile = nullptr;
    engine::Node& node = ruvo->Presence().GetNode();
    node.SetPosition(tile.GetNode().Position());
    if (tuko) {
        // Faces his brother, turned about the vertical axis only.
        glm::vec3 look = tuko->Presence().GetNode().Position() - node.Position();
        look.y = 0.0f;
        // Two characters on the same spot give no direction to face, so the rotation is left as it
        // is.
        if (glm::dot(look, look) > 1e-8f) {
            // The x component comes first because the angle is measured from +Z: a brother
            // straight along +X gives atan2(1, 0), a turn of 90 degrees.
            node.SetRotation(glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0.0f, 1.0f, 0.0f)));
        }
    }
    ruvo->Pose().Reinitialize();
    if (!_tutorial) {
        ShowRuvo();
    }
}

void LevelHub::ShowTuko()
{
    if (tuko) {
        tuko->Presence().Show(0);
        tuko->Play("Appear");
    }
}

void LevelHub::ShowRuvo()
{
    if (ruvo) {
        ruvo->Presence().Show(0);
        ruvo->Play("Appear");
    }
}

void LevelHub::OnTileSelected(HubTile& tile)
{
    // Only an unlocked exit collects the item. A completed exit, like the entry, ends in the
    // Completed case and does nothing there because it is not a level tile, while a completed
    // level can be started again.
    switch (tile.GetTileState()) {
    case TileState::Locked:
        tile.Shake();
        return;
    case TileState::Unlocked:
        if (&tile == exitTile) {
            CollectWorldItem();
            return;
        }
        [[fallthrough]];
    case TileState::Completed:
        if (tile.Type() == HubTileType::Level) {
            if (const LevelData* level = static_cast<LevelTile&>(tile).LevelData()) {
                LevelSelected.Raise(*level);
            }
        }
        return;
    }
}

void LevelHub::CollectWorldItem()
{
    // A second tap before the interaction block takes hold must not collect twice.
    if (_collecting) {
        return;
    }
    // Stays set until OnHideFinished. The exit keeps its Unlocked state until the hide starts, so
    // this also stops a tap made after the block is lifted.
    _collecting = true;
    if (auto* screens = UIScreenManager::Instance()) {
        screens->BlockInteraction(true);
    }
    ItemCollected.Raise();
    if (ruvo) {
        ruvo->SetTrigger("Mad");
    }
    engine::Camera* camera = worldCamera;
    if (!camera && GameLoop::WorldCamera()) {
        camera = GameLoop::WorldCamera()->Get<engine::Camera>();
    }
    if (reward && camera) {
        const glm::vec3 target = camera->ViewportToWorldPoint({0.5f, 0.5f, RewardFlightDepth});
        // The flight takes 1.75 s of the 2.5 s block, which leaves the enlarged item 0.75 s at its
        // target before the story is handed over.
        engine::Move(*reward, target, RewardFlightDuration).SetEase(engine::Ease::InOutQuad);
        engine::ScaleLocal(*reward, reward->LocalScale() * 2.0f, RewardFlightDuration).SetEase(engine::Ease::InOutQuad);
    }
    if (auto* progress = LevelManager::Instance(); progress && world) {
        progress->SetHasCollectedWorldItem(*world);
    }
    // The hub may be gone by then: the hand-over takes copies, not the hub.
    const std::int32_t nextWorldId = NextWorld() ? NextWorld()->Id : -1;
    EventScheduler::Schedule(CollectionBlockDuration, [nextWorldId, story = story, showStory = showStory] {
        if (auto* screens = UIScreenManager::Instance()) {
            screens->BlockInteraction(false);
        }
        // An id of -1 stands for no next world, and the last played world is then left unchanged.
        if (auto* progress = LevelManager::Instance(); progress && nextWorldId >= 0) {
            progress->SetLastPlayedWorldId(nextWorldId);
        }
        if (showStory) {
            showStory(story);
        }
    });
}

void LevelHub::JumpAway(HubCharacter& character)
{
    Transitionable& transition = character.Presence();
    engine::Node& node = transition.GetNode();
    // Off his tile even when hidden, so he does not shrink with it as it hides.
    if (GetNode().ChildCount() > 0) {
        node.SetParent(&GetNode().Child(0), true);
    }
    if (transition.State() == TransitionState::HideFinish) {
        return;
    }
    character.SetTrigger("Jump");
    // The hide waits for the end of the move, so he stays visible through the whole rise. The
    // cubic ease starts slowly: halfway, at 0.4 s, he has risen 30 * 0.125 = 3.75 units.
    engine::BlendableMoveLocalBy(node, {0.0f, CharacterJumpHeight, 0.0f}, CharacterJumpDuration)
        .SetEase(engine::Ease::InCubic)
        .OnComplete([&transition] { transition.HideInstant(); });
}

void LevelHub::OnHideStarted()
{
    _highlights.Fade(GetNode(), 0.0f, HubHighlights::FadeDuration);
    // From here on a tap must not start a level, and a late ShowFinish must not bring a character
    // back while the hub is leaving.
    StopListening();
    StopWaitingOnTiles();
    if (tuko) {
        JumpAway(*tuko);
    }
    if (ruvo) {
        JumpAway(*ruvo);
    }
    // An item collected during this visit: the exit leaves as completed.
    const LevelManager* progress = LevelManager::Instance();
    if (exitTile && !_tutorial && progress && world && progress->HasCollectedWorldItem(*world)) {
        // Only this copy's renderer is switched off, because its material is shared with the glows
        // on the other tiles, which are still fading. The lookup goes by name, so it depends on
        // what the instantiated copy is called.
        if (engine::Node* highlight = exitTile->GetNode().Find("TileHighlight(Clone)")) {
            if (auto* renderer = highlight->Get<engine::MeshRenderer>()) {
                renderer->SetEnabled(false);
            }
        }
        // The state is set before the paths are recoloured, since ColourPath chooses their look
        // from it.
        exitTile->SetTileState(TileState::Completed);
        exitTile->SetMaterial(settings ? settings->tileCompletedMaterial : nullptr);
        if (const auto entry = _pathsByEntry.find(exitTile); entry != _pathsByEntry.end()) {
            for (HubTilePath* path : entry->second) {
                ColourPath(*path);
            }
        }
    }
    TransitionableComposite::OnHideStarted();
}

void LevelHub::OnHideFinished()
{
    TransitionableComposite::OnHideFinished();
    // The next show adds fresh copies, so any left here would pile up on the tiles.
    _highlights.DestroyAll();
    for (engine::ClipPlayer* animation : _animations) {
        animation->Stop();
    }
    _collecting = false;
}

}  // namespace tuko
