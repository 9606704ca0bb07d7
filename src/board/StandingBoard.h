#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "foundation/HexCoordinates.h"
#include "puzzle/HexMap.h"

namespace tuko {

class GameTile;

// The board standing now, as the pieces that build it, play on it and take it down share it.
struct StandingBoard {
    // The board tile shown at each cell, kept in step with the puzzle by swaps.
    HexMap<GameTile*> tiles;
    // The tile holder's local position, which centres the board.
    glm::vec3 tileOffset{0.0f};
    // The last board tile has appeared; presses wait for it.
    bool fullyShown = false;
    // A swap is under way; the solved wave waits for it to land.
    bool swapping = false;
    GameTile* selected = nullptr;
    // Names the board standing now; drawn anew when a board is built and when one is taken
    // down, so swap ends, locks and the solved wave that outlive their board stay idle.
    std::uint64_t generation = 0;

    void NewGeneration()
    {
        // Counted across every board, so a late callback never mistakes another board for its own.
        static std::uint64_t last = 0;
        generation = ++last;
    }
};

}  // namespace tuko
