/*
 * Runs the board generator to its end in one call, then optionally shuffles the result and checks
 * it for being solved.
 */
#include "GenerateBoard.h"

#include "puzzle/BoardGenerator.h"

namespace tuko::tools {

std::optional<Puzzle> GenerateBoard(const LevelParameters& parameters, bool shuffle, SearchStepBudget* budget)
{
    BoardGenerator generator(parameters, nullptr, budget);
    if (generator.Run() != BoardGenerator::Status::Done) {
        return std::nullopt;
    }
    std::optional<Puzzle> board(generator.TakeBoard());
    if (shuffle) {
        // Shuffling swaps through PlaySwap, so its swaps follow the same path as CheckLevel's
        // moves.
        board->Shuffle(nullptr, false, [&board](Tile* a, Tile* b) { PlaySwap(*board, a, b); });
    }
    board->CheckSolved();
    return board;
}

void PlaySwap(Puzzle& board, Tile* firstTile, Tile* secondTile)
{
    if (board.Swap(firstTile, secondTile)) {
        board.MarkSolved();
    }
}

}  // namespace tuko::tools
