/*
 * Solves a board through its own hints, pressing the two hinted tiles in turn with random pauses
 * until the controller reports it solved, the deadline passes or no hint comes; callers ask
 * IsSolved for the outcome.
 */
#include "app/autoplay/HintSolver.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/core/FrameLoop.h"
#include "puzzle/GameController.h"

namespace tuko::app {

using namespace tuko::engine;

Sequence SolveByHints(BoardStage& stage, FrameLoop& loop, double deadline, std::minstd_rand& random)
{
    auto pause = [&random](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    GameInterface& board = stage.Board();
    GameController& controller = stage.Controller();
    // The deadline is tested between rounds, so a swap already begun is completed.
    while (!controller.IsSolved() && loop.GetClock().Time() < deadline) {
        co_await Seconds(pause(0.35f, 0.7f));
        board.ShowHint();
        GameTile* first = board.FirstHintedTile();
        GameTile* second = board.SecondHintedTile();
        if (!first || !second) {
            co_return;  // no hint on an unsolved board: reported as a failure
        }
        co_await Seconds(pause(0.4f, 0.8f));
        co_await Until([first] { return !first->IsTweening(); });
        board.ProcessPress(stage.ScreenPointOf(*first));
        co_await Seconds(pause(0.25f, 0.5f));
        // The first press may set tiles moving, and the second tile's screen point is read only
        // once both rest.
        co_await Until([first, second] { return !first->IsTweening() && !second->IsTweening(); });
        board.ProcessPress(stage.ScreenPointOf(*second));
        // The next hint must be worked out from the board after this swap.
        co_await Until([&board] { return !board.IsSwapping(); });
    }
}

}  // namespace tuko::app
