/*
 * Runs a list of levels as one coroutine on the loop's sequencer: enter the level, prepare its
 * puzzle, start the board, play the intro, wait for the solution, then clear the board for the
 * next. Callbacks and events from the scene only set local flags, and the coroutine waits on those
 * flags between steps. The run quits the loop with exit code 0 after the last level, or with 3 at
 * the first one left unsolved.
 */
#include "app/PlaySession.h"

#include <cstdio>

#include "app/GameScene.h"
#include "app/HintSolver.h"
#include "app/PlayOptions.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/core/FrameLoop.h"
#include "puzzle/GameController.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterStage.h"

namespace tuko::app {

using namespace tuko::engine;

// Options, loop and scene are kept by reference, so they must outlive the session.
PlaySession::PlaySession(const PlayOptions& options, std::vector<PlayLevel> levels, FrameLoop& loop, GameScene& game)
    : _options(options), _levels(std::move(levels)), _loop(loop), _game(game), _stage(&game.Stage())
{
}

GameInterface& PlaySession::Board() const { return _stage->Board(); }
bool PlaySession::BoardStands() const { return _stage->Board().FullyShown(); }
GameController& PlaySession::Controller() const { return _stage->Controller(); }
void PlaySession::Start() { _run = _loop.GetSequencer().Start(Run()); }

Sequence PlaySession::Run()
{
    for (std::size_t index = 0; index < _levels.size(); ++index) {
        const PlayLevel& level = _levels[index];
        _game.EnterLevel(level.parameters.LevelId, level.themeId, level.worldId);
        // The callback may come at once or frames later: the flag keeps the answer until the wait
        // looks at it.
        bool ready = false;
        Controller().Prepare(level.parameters, [&ready] { ready = true; }, true);
        co_await Until([&ready] { return ready; });
        Board().StartBoard();
        // Every level opens as a new game: Ruvo smashes a tile and scrambles the board again.
        CharacterManager& characters = _game.Characters().Manager();
        bool introFinished = false;
        // Subscribed before the intro starts, so that an early finish is not missed.
        const auto introToken = characters.IntroSequenceFinished.SubscribeUnscoped([&introFinished] { introFinished = true; });
        characters.PlayIntroSequence();
        if (_options.autoplay) {
            if (level.parameters.LevelId != 0) {
                std::printf("tuko: playing level %d\n", level.parameters.LevelId);
            } else {
                std::printf("tuko: playing the level of seed \"%s\"\n", level.parameters.Seed.c_str());
            }
            std::fflush(stdout);
        }
        co_await Until([this] { return Board().FullyShown(); });
        if (_options.autoplay) {
            // Hints read the board as it stands: wait for the smash's shuffle.
            co_await Until([&introFinished] { return introFinished; });
        }

        bool finished = false;
        const auto token = Board().Finished.SubscribeUnscoped([&finished] { finished = true; });
        // In seconds of the loop's clock: a level reached at 12.0 has until 912.0. Only hints are
        // held to it; a player may take as long as they like.
        const double deadline = _loop.GetClock().Time() + 900.0;
        if (_options.autoplay) {
            co_await AutoSolve(deadline);
        } else {
            co_await Until([this] { return Controller().IsSolved(); });
        }
        // The wait for a player has already seen a solved puzzle, so this concerns autoplay, which
        // returns unsolved when the time or the hints run out.
        if (!Controller().IsSolved()) {
            std::fprintf(stderr, "tuko: level %d was not solved within the time allowed\n", level.parameters.LevelId);
            Board().Finished.Unsubscribe(token);
            characters.IntroSequenceFinished.Unsubscribe(introToken);
            _exitCode = 3;
            _loop.Quit();
            co_return;
        }
        co_await Until([&finished] { return finished; });
        Board().Finished.Unsubscribe(token);
        characters.IntroSequenceFinished.Unsubscribe(introToken);
        characters.PlayOutroSequence();
        // Let the wave run to its end and the confetti fly before the island goes.
        co_await Seconds(_stage->boardSettings.SolvedAnimationDuration * 0.5f + 1.2f);
        characters.HideCharacters();
        bool stopped = false;
        Board().Stop([&stopped] { stopped = true; }, true);
        // The next level may only be entered once the old board reports that it has stopped.
        co_await Until([&stopped] { return stopped; });
        co_await Seconds(0.3f);
    }
    _exitCode = 0;
    _loop.Quit();
}

// The generator is a member, so its pauses run on from level to level instead of repeating.
Sequence PlaySession::AutoSolve(double deadline) { return SolveByHints(*_stage, _loop, deadline, _random); }

}  // namespace tuko::app
