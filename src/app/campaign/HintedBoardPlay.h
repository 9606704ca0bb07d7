#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

#include <glm/vec2.hpp>

#include "engine/core/Sequencer.h"

namespace tuko {

class BoardStage;
class GameScreen;
class GameTile;

namespace app {

class CampaignLog;
class TapInjector;

// Solves the board on the game screen as a player does: taps the hint button, then the two
// hinted tiles where they are on screen, turning the island when one is out of reach (under a
// character's window or past the edge). Only a swap made is progress; a board whose hinted
// tiles never take a tap fails the run.
class HintedBoardPlay {
public:
    HintedBoardPlay(GameScreen& screen, BoardStage& stage, TapInjector& taps, CampaignLog& log, std::function<bool()> settled)
        : _screen(screen), _stage(stage), _taps(taps), _log(log), _settled(std::move(settled))
    {
    }

    // Ends once the board is solved, or with a failure in the log.
    engine::Sequence Solve(std::int32_t levelId, std::minstd_rand& random);

private:
    // Where a tap reaches the tile: on the screen and clear of the characters' windows.
    std::optional<glm::vec2> ReachablePoint(const GameTile& tile) const;
    engine::Sequence TurnBoard();

    GameScreen& _screen;
    BoardStage& _stage;
    TapInjector& _taps;
    CampaignLog& _log;
    std::function<bool()> _settled;
};

}  // namespace app
}  // namespace tuko
