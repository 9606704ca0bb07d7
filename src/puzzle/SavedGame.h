#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/HexCoordinates.h"

namespace tuko {

class Puzzle;

// A game in progress as the preferences keep it, fields separated by ';': the level id, the
// seconds played, the hints used, then one field per tile in the order of the freshly built
// board's map: the cell it was on as "q,r", followed by '_' and any text when it was locked.
struct SavedGame {
    struct Placement {
        HexCoordinates Cell;
        bool Locked = false;
    };

    std::int32_t LevelId = 0;
    double Seconds = 0.0;
    std::int32_t HintsUsed = 0;
    std::vector<Placement> Tiles;

    // False for anything malformed: fewer than three fields, a number that does not read whole
    // (a leading '+' is fine), a negative time or hint count, a tile field that is not a cell.
    static bool TryParse(std::string_view text, SavedGame& out);

    // Puts the tiles of the level's freshly built board where the save had them and locks the
    // marked ones. False, and the board untouched, unless the save names each cell of the board
    // exactly once.
    bool ApplyTo(Puzzle& board) const;
};

}  // namespace tuko
