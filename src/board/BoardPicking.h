#pragma once

#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "foundation/HexCoordinates.h"

namespace tuko {

class BoardHints;
class BoardPools;
class GameInterface;
class GameTile;
class Tile;
namespace engine {
struct Ray;
}
struct StandingBoard;

// Presses pick a tile, a second press swaps the two and a press on the picked one puts it back;
// swaps are animated here once the controller has made them, a waterway made whole glows and
// ripples, and the hinted swap locks the tile it puts in place.
class BoardPicking {
public:
    BoardPicking(GameInterface& board, StandingBoard& standing, BoardPools& pools, BoardHints& hints)
        : _board(board), _standing(standing), _pools(pools), _hints(hints)
    {
    }

    // A press at a screen point (pixels, origin bottom-left); allowed limits the cells that may
    // be picked. Returns the pressed tile, or null when the press was ignored.
    GameTile* Press(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed);
    // The same press, on a tile already known (the keyboard's cursor).
    GameTile* PressTile(GameTile& tile, std::optional<std::span<const HexCoordinates>> allowed);
    // The controller has exchanged the two puzzle tiles already.
    void OnTileSwap(Tile* first, Tile* second, bool userInitiated);
    // The picked tile sinks back; listeners still see the pick when they hear of it.
    void DropSelection(bool raiseEvent);
    // The selector marker back under the tile holder, off, before its tile goes to the pool.
    void ParkSelector();

private:
    // The ring tile a press lands on, if any.
    GameTile* RingTileUnder(const engine::Ray& ray) const;
    // Routes stop before the picked tile (none: nothing picked).
    void SelectForAgents(GameTile* tile);
    void ClearSelection();
    void CheckWaterways(GameTile* a, GameTile* b);
    void LockTile(GameTile* tile);

    GameInterface& _board;
    StandingBoard& _standing;
    BoardPools& _pools;
    BoardHints& _hints;
};

}  // namespace tuko
