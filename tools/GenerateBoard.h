#pragma once

#include <optional>

#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/LevelParameters.h"
#include "puzzle/Puzzle.h"

namespace tuko::tools {

// A level's board as the game prepares it (generated, scrambled unless told not to, checked),
// built on the calling thread. Empty when the budget's search steps ran out first.
std::optional<Puzzle> GenerateBoard(const LevelParameters& parameters, bool shuffle, SearchStepBudget* budget);

// A move as the game makes it: the swap, and the board marked solved when it completed it.
void PlaySwap(Puzzle& board, Tile* firstTile, Tile* secondTile);

}  // namespace tuko::tools
