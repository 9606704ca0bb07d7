#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Sequencer.h"
#include "puzzle/LevelParameters.h"

namespace tuko {

class BoardStage;
class GameController;
class GameInterface;

namespace engine {
class FrameLoop;
}

namespace app {

class GameScene;
struct PlayOptions;

// One level to play: its generation inputs and where its look comes from.
struct PlayLevel {
    LevelParameters parameters;
    std::string themeId;
    std::int32_t worldId = 0;
};

// Plays the levels one after another: each is generated, shown, solved (by the player or by
// following hints) and cleared away; the loop quits after the last.
class PlaySession {
public:
    PlaySession(const PlayOptions& options, std::vector<PlayLevel> levels, engine::FrameLoop& loop, GameScene& game);

    GameInterface& Board() const;
    BoardStage& Stage() const { return *_stage; }
    int ExitCode() const { return _exitCode; }
    // Every tile of the island has arrived.
    bool BoardStands() const;

    void Start();
    void Stop() { _run.Stop(); }

private:
    engine::Sequence Run();
    // Follows hints with unhurried, slightly uneven pauses, the way a person would.
    engine::Sequence AutoSolve(double deadline);

    GameController& Controller() const;

    const PlayOptions& _options;
    std::vector<PlayLevel> _levels;
    engine::FrameLoop& _loop;
    GameScene& _game;
    BoardStage* _stage;
    engine::SequenceHandle _run;
    std::minstd_rand _random{20261223u};
    int _exitCode = 1;
};

}  // namespace app
}  // namespace tuko
