#pragma once
// Bringing a level onto a board stage the way the game does, for tests that draw or time it.
#include <chrono>
#include <thread>

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "engine/core/FrameLoop.h"
#include "puzzle/GameController.h"
#include "puzzle/LevelParameters.h"

namespace tuko::test {

// Generates the level on the stage: true once it is ready. The route search runs on a worker,
// so it gets real time (up to a minute), not a frame count.
inline bool GenerateLevel(engine::FrameLoop& loop, BoardStage& stage, const LevelParameters& parameters, bool shuffle)
{
    bool ready = false;
    stage.Controller().Prepare(parameters, [&ready] { ready = true; }, shuffle);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        loop.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return ready;
}

// Starts the generated board and steps until it has fully appeared, at most maxFrames: true once
// it has.
inline bool ShowBoard(engine::FrameLoop& loop, BoardStage& stage, int maxFrames)
{
    stage.Board().StartBoard();
    for (int i = 0; i < maxFrames && !stage.Board().FullyShown(); ++i) {
        loop.Step(1.0f / 60.0f);
    }
    return stage.Board().FullyShown();
}

}  // namespace tuko::test
