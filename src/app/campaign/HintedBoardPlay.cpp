#include "app/campaign/HintedBoardPlay.h"

#include <string>

#include "app/campaign/CampaignLog.h"
#include "app/campaign/TapInjector.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "puzzle/GameController.h"
#include "screens/GameScreen.h"
#include "screens/GameScreenCharacters.h"
#include "ui/UIButton.h"

namespace tuko::app {
namespace {

using engine::Until;

// Board taps keep this far from the screen's edges.
constexpr float kEdgeMargin = 24.0f;
// Taps on a board that reach no tile, or turns of the island to bring one out, in a row before
// the run gives up on the level.
constexpr int kMostMisses = 12;

}  // namespace

engine::Sequence HintedBoardPlay::Solve(std::int32_t levelId, std::minstd_rand& random)
{
    GameInterface& board = _stage.Board();
    const GameController& controller = _stage.Controller();
    const auto hesitate = [&random](float low, float high) {
        // Unhurried and slightly uneven, the way a person taps.
        return engine::Seconds(std::uniform_real_distribution<float>(low, high)(random));
    };
    _log.Waiting("the board to stand");
    co_await Until([&] { return board.FullyShown() && !_screen.IsPlayingIntroSequence(); });
    int misses = 0;
    while (!controller.IsSolved() && !_log.Failed()) {
        if (misses > kMostMisses) {
            _log.Fail("level " + std::to_string(levelId) + "'s hinted tiles never took a tap (under a window or off the screen)");
            co_return;
        }
        co_await hesitate(0.35f, 0.7f);
        _log.Waiting("the hint button");
        UIButton* hint = _screen._hintButton;
        co_await Until([&] { return hint && hint->State() == TransitionState::ShowFinish && _settled(); });
        const std::optional<glm::vec2> hintPoint = TapInjector::PointOf(*hint);
        if (!hintPoint) {
            _log.Fail("the hint button is not on the screen");
            co_return;
        }
        _taps.Tap(*hintPoint);
        _log.Waiting("a hint after the hint button");
        for (int frame = 0; frame < 30 && !(board.FirstHintedTile() && board.SecondHintedTile()); ++frame) {
            co_await engine::NextFrame();
        }
        GameTile* first = board.FirstHintedTile();
        GameTile* second = board.SecondHintedTile();
        if (!first || !second) {
            _log.Fail("level " + std::to_string(levelId) + " shows no hint on an unsolved board");
            co_return;
        }
        _log.Waiting("the hinted tiles to take a tap");
        co_await hesitate(0.4f, 0.8f);
        co_await Until([first, second] { return !first->IsTweening() && !second->IsTweening(); });
        // A tile under a character's window or past the edge: turn the island to bring it out.
        if (!ReachablePoint(*first) || !ReachablePoint(*second)) {
            ++misses;
            co_await TurnBoard();
            continue;
        }
        // Left over from a tap that missed: a tile picked that is not the hint's.
        if (GameTile* picked = board.SelectedTile(); picked && picked != first && picked != second) {
            _taps.Tap(_stage.ScreenPointOf(*picked));
            co_await engine::Seconds(0.2f);
        }
        if (board.SelectedTile() != first && board.SelectedTile() != second) {
            _taps.Tap(*ReachablePoint(*first));
            // The tap arrives with the next frame's events.
            co_await engine::NextFrame();
            co_await engine::NextFrame();
        }
        GameTile* other = board.SelectedTile() == first ? second : board.SelectedTile() == second ? first : nullptr;
        if (!other) {
            ++misses;
            continue;
        }
        co_await hesitate(0.25f, 0.5f);
        co_await Until([other] { return !other->IsTweening(); });
        const std::optional<glm::vec2> otherPoint = ReachablePoint(*other);
        if (!otherPoint) {
            ++misses;
            continue;
        }
        _taps.Tap(*otherPoint);
        co_await engine::NextFrame();
        co_await engine::NextFrame();
        _log.Waiting("the swap to end");
        co_await Until([&board] { return !board.IsSwapping(); });
        // A swap made clears the pick; only that is progress.
        if (board.SelectedTile()) {
            ++misses;
        } else {
            misses = 0;
            _log.Progress();
        }
    }
}

std::optional<glm::vec2> HintedBoardPlay::ReachablePoint(const GameTile& tile) const
{
    const glm::vec2 point = _stage.ScreenPointOf(tile);
    GameScreenCharacters* characters = _screen.characters;
    if (!_taps.OnScreen(point, kEdgeMargin) || (characters && characters->TakesPress(point))) {
        return std::nullopt;
    }
    return point;
}

engine::Sequence HintedBoardPlay::TurnBoard()
{
    // A sideways drag across the middle of the island turns the view, as a thumb does.
    _log.Waiting("the island to turn");
    const glm::vec2 centre = _taps.Centre();
    const glm::vec2 along(centre.x * 0.4f, 0.0f);
    co_await _taps.Drag(centre - along, centre + along, 0.4f);
    co_await engine::Seconds(0.5f);
}

}  // namespace tuko::app
