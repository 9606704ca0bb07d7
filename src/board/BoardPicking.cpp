/*
 * Turns presses into selections and swaps, and carries swaps out on the standing tiles. Press
 * finds a tile by ray and passes it to PressTile, which picks it, drops it, or asks the controller
 * to swap it with the picked one. The controller then calls OnTileSwap, which updates the tile
 * map, starts both movements and clears the hint; when they land, waterways are checked and a
 * correctly hinted tile is locked. Callbacks that finish later compare the board's generation with
 * the one they captured, so they do nothing after it has changed.
 */
#include "board/BoardPicking.h"

#include <algorithm>
#include <cmath>

#include "board/BoardHints.h"
#include "board/BoardPools.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/StandingBoard.h"
#include "board/TileAgentController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/HexLayout.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "services/AudioEventIds.h"

namespace tuko {
namespace {

glm::vec2 BoardPlane(const glm::vec3& p) { return {p.x, p.z}; }

void SetMarker(engine::MeshRenderer* marker, bool on)
{
    if (marker) {
        marker->GetNode().SetActive(on);
    }
}

}  // namespace

GameTile* BoardPicking::Press(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed)
{
    GameController* controller = GameController::Instance();
    if (!_standing.fullyShown || !controller || controller->IsSolved() || !_board.worldCamera) {
        return nullptr;
    }
    const engine::Ray ray = _board.worldCamera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    auto& physics = _board.GetScene().Service<engine::PhysicsWorld>();
    // The ray is tested against the tile layer only. When it meets nothing there, a ring tile
    // under the pointer gets a nudge, but the caller still receives null.
    if (!physics.Raycast(ray.origin, ray.direction, hit, engine::PhysicsWorld::Unlimited, _board.Settings().TileLayer) || !hit.node) {
        if (GameTile* ring = RingTileUnder(ray)) {
            ring->Nudge();
        }
        return nullptr;
    }
    GameTile* tile = hit.node->Get<GameTile>();
    return tile ? PressTile(*tile, allowed) : nullptr;
}

// Null means the press was ignored. A refused tile is returned like an accepted one, and only the
// flag raised with TilePressed tells them apart. No allowed list means no restriction, while an
// empty list refuses every tile.
GameTile* BoardPicking::PressTile(GameTile& pressed, std::optional<std::span<const HexCoordinates>> allowed)
{
    GameController* controller = GameController::Instance();
    GameTile* tile = &pressed;
    if (!_standing.fullyShown || !controller || controller->IsSolved() || !tile->GetTile() || tile->IsTweening()) {
        return nullptr;
    }

    Tile* model = tile->GetTile();
    const bool outsideAllowed =
        allowed && std::find(allowed->begin(), allowed->end(), model->Coordinates) == allowed->end();
    bool accepted = true;
    if (!model->IsSelectable() || outsideAllowed) {
        accepted = false;
        tile->Shake();
        _board.PlaySound(AudioEventIds::TileUnable);
    } else if (!_standing.selected) {
        // The selection is stored before any sound or event, so listeners of TileSelected find the
        // board already up to date.
        _standing.selected = tile;
        if (_board.tileSelector) {
            // Hanging the marker under the tile makes it follow the tile's movements.
            _board.tileSelector->GetNode().SetParent(&tile->GetNode(), false);
        }
        SetMarker(_board.tileSelector, true);
        tile->Select();
        _board.PlaySound(AudioEventIds::TileSelect);
        SelectForAgents(tile);
        _board.TileSelected.Raise(tile);
    } else if (_standing.selected != tile) {
        Tile* first = _standing.selected->GetTile();
        // The controller exchanges the tiles and calls back into OnTileSwap before returning.
        controller->SwapTiles(first, model, true);
        // OnTileSwap returns early when it cannot find both tiles, so the selection is cleared
        // here as well.
        ClearSelection();
    } else {
        tile->Deselect();
        _board.PlaySound(AudioEventIds::TileDeselect);
        SelectForAgents(nullptr);
        // Raised before ClearSelection, so listeners run while the tile is still the selected one.
        // DropSelection keeps the same order.
        _board.TileDeselected.Raise(tile);
        ClearSelection();
    }
    _board.TilePressed.Raise(tile, accepted);
    return tile;
}

void BoardPicking::OnTileSwap(Tile* first, Tile* second, bool userInitiated)
{
    GameTile* a = nullptr;
    GameTile* b = nullptr;
    HexMap<GameTile*>& tiles = _standing.tiles;
    // Each game tile is looked up at the cell it is leaving. If first now has cell P and second
    // has Q, a is found at Q, stored at P and moved there, and b goes the other way.
    if (!first || !second || !tiles.TryGet(second->Coordinates, a) || !tiles.TryGet(first->Coordinates, b)) {
        return;
    }
    tiles.Set(first->Coordinates, a);
    tiles.Set(second->Coordinates, b);
    b->GetNode().SetAsLastSibling();
    a->GetNode().SetAsLastSibling();

    // A swap leaves nothing picked; for the player's own the press clears it too, and a
    // shuffle that moves the picked tile must not leave it marked at rest height.
    if (_standing.selected == a || _standing.selected == b) {
        ClearSelection();
    }

    // Has to be read before Clear, which sets the pair to null. Both orders are tested because the
    // player may pick either tile first; whichever is the first hinted tile gets locked.
    const bool lockA = _hints.IsHintedSwap(a, b);
    const bool lockB = _hints.IsHintedSwap(b, a);
    _hints.Clear();

    _standing.swapping = true;
    const std::uint64_t generation = _standing.generation;
    // Only this callback checks the waterways, so one swap checks them once although two movements
    // end.
    a->SwapTowards(BoardPlane(_board.CoordinatesToPosition(first->Coordinates)), [this, a, b, userInitiated, lockA, generation] {
        if (generation != _standing.generation) {
            return;
        }
        _standing.swapping = false;
        SelectForAgents(nullptr);
        if (userInitiated) {
            CheckWaterways(a, b);
        }
        if (lockA) {
            LockTile(a);
        }
    });
    b->SinkTowards(BoardPlane(_board.CoordinatesToPosition(second->Coordinates)), [this, b, lockB, generation] {
        if (generation != _standing.generation) {
            return;
        }
        _standing.swapping = false;
        if (lockB) {
            LockTile(b);
        }
    });
    // Swaps the player did not make stay silent and raise no event, but the agents' paths are
    // reset for those too.
    if (userInitiated) {
        _board.PlaySound(AudioEventIds::TileSwap);
        _board.TilesSwapping.Raise(a, b);
    }
    if (TileAgentController* agents = TileAgentController::Instance()) {
        agents->ResetPaths();
    }
}

// Runs after a player's swap. End pieces have their effects set to match each waterway's state, so
// breaking a finished one turns them off again. The ripple plays only for a solved waterway that
// contains one of the two swapped tiles, which keeps finished ones from replaying on unrelated
// swaps.
void BoardPicking::CheckWaterways(GameTile* a, GameTile* b)
{
    const GameController* controller = GameController::Instance();
    if (!controller) {
        return;
    }
    const GameInterfaceSettings& s = _board.Settings();
    for (int i = 0; i < 3; ++i) {
        bool solved = false;
        const std::vector<Tile*>& tiles = controller->GetPath(i, solved);
        for (const HexPathConstraint& constraint : controller->PathConstraints()) {
            // Constraint values start at 1 and the index at 0, so index 2 looks for value 3.
            if (constraint.Value != i + 1) {
                continue;
            }
            for (const HexCoordinates end : {constraint.Start, constraint.Goal}) {
                GameTile* tile = nullptr;
                if (_standing.tiles.TryGet(end, tile) && tile->TileInstance()) {
                    tile->TileInstance()->SetEffectsActive(solved);
                }
            }
            break;
        }
        const bool touched = std::find(tiles.begin(), tiles.end(), a->GetTile()) != tiles.end() ||
                             std::find(tiles.begin(), tiles.end(), b->GetTile()) != tiles.end();
        // The waterway at index 0 gets its end effects above but no ripple.
        if (i == 0 || !solved || !touched) {
            continue;
        }
        // A ripple runs along the whole waterway, start to end.
        for (std::size_t k = 1; k + 1 < tiles.size(); ++k) {
            // The first and last tiles are left out. Because the loop tests k + 1 < size, an empty
            // list gives no rounds, where size - 1 would wrap around.
            GameTile* tile = nullptr;
            if (!_standing.tiles.TryGet(tiles[k]->Coordinates, tile)) {
                continue;
            }
            GameTilePathVariant* path = i == 1 ? tile->Path2Instance() : tile->Path3Instance();
            if (!path) {
                continue;
            }
            // The delay grows with the position: at a repeat interval of 0.05, the third tile (k =
            // 2) starts at 0.1.
            engine::BlendableMoveLocalBy(path->GetNode(), glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.PathSolvedAnimationDuration)
                .SetEase(s.TileMoveEaseCurve)
                .SetDelay(s.PathSolvedAnimationRepeatInterval * static_cast<float>(k));
        }
    }
}

// Works in two stages: the puzzle tile is locked at once, and after LockDelay the game tile
// changes its model and rises.
void BoardPicking::LockTile(GameTile* tile)
{
    Tile* model = tile->GetTile();
    if (!model) {
        return;
    }
    const TileVariant locked = LockedVariantOf(tile->GetTileVariant());
    // At once, so it can no longer be picked while the locked look is on its way.
    model->IsLocked = true;
    const std::uint64_t generation = _standing.generation;
    GameInterface* board = &_board;
    EventScheduler::Schedule(_board.Settings().LockDelay, [this, board, tile, model, locked, generation] {
        // A teardown ends the board's generation; a tile back in its pool is never dressed again.
        if (GameInterface::Instance() != board || generation != _standing.generation || board->IsTearingDown() ||
            tile->GetTile() != model) {
            return;
        }
        _pools.ReturnTileModel(*tile);
        tile->Lock(_pools.TakeTileModel(locked));
        tile->SetTileVariant(locked);
        const GameInterfaceSettings& s = _board.Settings();
        // Adds the same offset that BoardBuilder gives tiles locked from the start, so both kinds
        // rest at one height.
        engine::BlendableMoveLocalBy(tile->GetNode(), glm::vec3(0.0f, s.LockedTileOffset, 0.0f), s.LockDuration).SetEase(s.LockEase);
    });
}

void BoardPicking::DropSelection(bool raiseEvent)
{
    if (!_standing.selected) {
        return;
    }
    GameTile* tile = _standing.selected;
    tile->Deselect();
    SelectForAgents(nullptr);
    if (raiseEvent) {
        _board.TileDeselected.Raise(tile);
    }
    ClearSelection();
}

void BoardPicking::SelectForAgents(GameTile* tile)
{
    if (TileAgentController* agents = TileAgentController::Instance()) {
        agents->OnTileSelected(tile);
    }
}

// Only forgets the tile and hides the marker. Callers that need the tile lowered or the event
// raised must do that first.
void BoardPicking::ClearSelection()
{
    _standing.selected = nullptr;
    SetMarker(_board.tileSelector, false);
}

GameTile* BoardPicking::RingTileUnder(const engine::Ray& ray) const
{
    // Ring tiles have no hit shape: the ray meets each one's top plane instead, and a circle
    // just past the middles of its sides stands in for the hexagon. Where two overlap, the
    // one the ray meets first answers.
    if (std::abs(ray.direction.y) < 1e-6f) {
        // A ray almost level with the tile tops would make the division below blow up.
        return nullptr;
    }
    GameTile* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (const auto& [cell, tile] : _board.DecoTileMap()) {
        const engine::Node& node = tile->GetNode();
        const glm::vec3 top = node.Position();
        // From height 10 with a direction y of -0.8, a top at height 2 is met at (2 - 10) / -0.8 =
        // 10. Zero or less lies at or behind the origin and is skipped.
        const float distance = (top.y - ray.origin.y) / ray.direction.y;
        const float radius = HexLayout::Apothem * 1.05f * node.LossyScale().x;
        if (distance <= 0.0f || glm::distance(BoardPlane(ray.GetPoint(distance)), BoardPlane(top)) > radius) {
            continue;
        }
        if (!nearest || distance < nearestDistance) {
            nearest = tile;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// Moves the marker back under the holder so it no longer depends on the tile it was hung on. The
// selection itself is left untouched.
void BoardPicking::ParkSelector()
{
    if (_board.tileSelector && _board.tileHolder) {
        _board.tileSelector->GetNode().SetParent(_board.tileHolder, false);
        SetMarker(_board.tileSelector, false);
    }
}

}  // namespace tuko
