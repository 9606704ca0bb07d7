/*
 * Runs the overview of worlds through its show and hide. When a show starts, each tile gets its
 * state, count, material and tap subscription, then the paths take their look from the tiles at
 * their ends. Highlights fade in after the show and are destroyed after the hide. A tap on an open
 * world's tile goes out as WorldSelected.
 */
#include "progression/hubs/WorldHub.h"

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "progression/LevelManager.h"
#include "progression/hubs/HubTilePath.h"
#include "progression/hubs/WorldTile.h"

namespace tuko {

engine::Node* WorldHub::LeftMostTile() const { return worldTiles.empty() ? nullptr : &worldTiles.front()->GetNode(); }
engine::Node* WorldHub::RightMostTile() const { return worldTiles.empty() ? nullptr : &worldTiles.back()->GetNode(); }

void WorldHub::OnCreate()
{
    TransitionableComposite::OnCreate();
    for (HubTilePath* path : paths) {
        _pathsByEntry[path->Tile1()].push_back(path);
        _pathsByEntry[path->Tile2()].push_back(path);
    }
    _animations = GetNode().GetAllInChildren<engine::ClipPlayer>(true);
    for (engine::ClipPlayer* animation : _animations) {
        animation->Stop();
    }
    _highlights.SetTemplate(settings ? settings->highlightTemplate : nullptr);
}

void WorldHub::OnDestroy()
{
    StopListening();
    _highlights.KillFade();
    TransitionableComposite::OnDestroy();
}

// Besides working out the state, this writes the tile's count, so a call changes the tile. Without
// a level manager or a world record the tile counts as locked and its text stays as it was.
TileState WorldHub::DetermineTileState(WorldTile& tile, bool forceUnlock) const
{
    const LevelManager* progress = LevelManager::Instance();
    const WorldRecord* world = tile.LevelHub();
    if (!progress || !world) {
        return TileState::Locked;
    }
    std::int32_t completed = 0;
    progress->HasCompletedWorld(*world, completed);
    // Even a locked world shows how far it got.
    tile.SetText(std::to_string(completed) + "/" + std::to_string(world->Levels.size()));
    // The collected item is checked first, so forceUnlock cannot turn a completed world back into
    // an unlocked one.
    if (progress->HasCollectedWorldItem(*world)) {
        return TileState::Completed;
    }
    if (forceUnlock) {
        return TileState::Unlocked;
    }
    return progress->HasUnlockedWorld(*world) ? TileState::Unlocked : TileState::Locked;
}

void WorldHub::PrepareTile(WorldTile& tile, bool forceUnlock)
{
    tile.SetTileState(DetermineTileState(tile, forceUnlock));
    switch (tile.GetTileState()) {
    case TileState::Unlocked:
        tile.SetMaterial(settings ? settings->tileUnlockedMaterial : nullptr);
        _highlights.Add(tile.GetNode());
        break;
    case TileState::Locked:
        tile.SetMaterial(settings ? settings->tileLockedMaterial : nullptr);
        break;
    case TileState::Completed:
        tile.SetMaterial(settings ? settings->tileCompletedMaterial : nullptr);
        break;
    }
    // A tile prepared twice keeps its first subscription; a second one would raise WorldSelected
    // twice for one tap.
    for (const auto& [listened, subscription] : _tileSelected) {
        if (listened == &tile) {
            return;
        }
    }
    _tileSelected.emplace_back(&tile, tile.Selected.Subscribe([this](HubTile& selected) { OnTileSelected(selected); }));
}

void WorldHub::StopListening()
{
    _tileSelected.clear();
}

void WorldHub::OnTileSelected(HubTile& tile)
{
    if (tile.GetTileState() == TileState::Locked) {
        tile.Shake();
        return;
    }
    // Only a tile of type World may be cast down to WorldTile; one without a record raises
    // nothing.
    if (tile.Type() == HubTileType::World) {
        if (const WorldRecord* world = static_cast<WorldTile&>(tile).LevelHub()) {
            WorldSelected.Raise(*world);
        }
    }
}

void WorldHub::OnShowStarted()
{
    // Tiles come before paths, since PathLook reads the states set here: a completed tile beside
    // an unlocked one gives an unlocked path.
    for (WorldTile* tile : worldTiles) {
        PrepareTile(*tile, false);
    }
    for (HubTilePath* path : paths) {
        if (!settings || !path->Tile1() || !path->Tile2()) {
            continue;
        }
        switch (PathLook(path->Tile1()->GetTileState(), path->Tile2()->GetTileState())) {
        case TileState::Completed:
            path->SetMaterial(settings->pathCompletedMaterial);
            break;
        case TileState::Unlocked:
            path->SetMaterial(settings->pathUnlockedMaterial);
            break;
        case TileState::Locked:
            path->SetMaterial(settings->pathLockedMaterial);
            break;
        }
    }
    // A fade of zero length hides the highlights at once; OnShowFinished then brings them in.
    _highlights.Fade(GetNode(), 0.0f, 0.0f);
    for (engine::ClipPlayer* animation : _animations) {
        animation->Play();
    }
    TransitionableComposite::OnShowStarted();
}

void WorldHub::OnShowFinished()
{
    TransitionableComposite::OnShowFinished();
    _highlights.Fade(GetNode(), 1.0f, HubHighlights::FadeDuration);
}

void WorldHub::OnHideStarted()
{
    _highlights.Fade(GetNode(), 0.0f, HubHighlights::FadeDuration);
    // Taps stop counting as soon as the hide starts; the next show subscribes the tiles again.
    StopListening();
    TransitionableComposite::OnHideStarted();
}

void WorldHub::OnHideFinished()
{
    TransitionableComposite::OnHideFinished();
    // Not before this point, as the fade begun in OnHideStarted still works on these instances.
    _highlights.DestroyAll();
    for (engine::ClipPlayer* animation : _animations) {
        animation->Stop();
    }
}

}  // namespace tuko
