#pragma once

#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/GameScene.h"
#include "engine/core/Sequencer.h"

namespace tuko::engine {
class FrameLoop;
}

namespace tuko::app {

// Plays the game as a player would, through the real screens with taps at the screen points of
// what it presses, and quits the loop at the end. Each road prints what it does on standard
// output and any reason it got stuck on standard error; ExitCode says how it ended.
class AutoPlayer {
public:
    explicit AutoPlayer(GameScene& game) : _game(game) {}
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;
    ~AutoPlayer() { _road.Stop(); }

    // From the title, tapping it and the story, the lesson (where it points) and its victory if
    // they come, until world selection shows; then back to the title, back to its quit question,
    // and yes. Prints each screen as it becomes active.
    void PlayTitle();
    // The first open level of the hub on screen: moves the hub tutorial on, taps the tile,
    // solves the board by hints, taps the victory and waits for the hub to show it completed.
    void PlayHub();
    // Each level in turn on the game screen, solved by hints, through its victory back to the
    // level hub.
    void PlayLevels(std::vector<LevelToPlay> levels);
    // One level solved by hints, its victory left up (a link to the victory screen); the loop
    // goes on.
    void PlayToVictory(const LevelToPlay& level);

    // 0 once the road was travelled to its end, 3 for a level not solved in the time allowed,
    // 1 for anything else that went wrong (or a road not finished).
    int ExitCode() const { return _exitCode; }

private:
    engine::Sequence TitleRoad();
    engine::Sequence HubRoad();
    engine::Sequence LevelsRoad(std::vector<LevelToPlay> levels, bool continueAfterVictory);
    // Solves the board on screen and waits for its victory, then (continuing) leaves it with a
    // tap for the level hub; solved stays false when stuck (reported).
    engine::Sequence Solve(std::int32_t levelId, bool continueAfterVictory, bool& solved);

    engine::FrameLoop& Loop() const;
    // No screen moving and nothing holding input.
    bool Settled() const;
    void Tap(glm::vec2 screenPoint);
    void TapMiddle();
    void Stuck(const std::string& reason, int exitCode = 1);

    GameScene& _game;
    engine::SequenceHandle _road;
    std::minstd_rand _random{20261224u};
    int _exitCode = 1;
};

}  // namespace tuko::app
