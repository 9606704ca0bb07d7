#pragma once

#include <chrono>
#include <functional>
#include <thread>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/GameController.h"
#include "puzzle/ILevelProgress.h"
#include "puzzle/LevelData.h"

namespace tuko::testing {

inline LevelParameters MakeParams(std::string seed, int width, int height, std::string layout, int paths = 3,
                                  int extra = 0, int locked = 0, int hidden = 0)
{
    LevelParameters p;
    p.Seed = std::move(seed);
    p.Width = width;
    p.Height = height;
    p.Layout = std::move(layout);
    p.PathCount = paths;
    p.ExtraPathLength = extra;
    p.LockedTileCount = locked;
    p.HiddenTileCount = hidden;
    return p;
}

// A 5x5 island with all three pairs, roomy enough for crossings.
inline LevelParameters MediumLevel(std::string seed = "medium", int locked = 2, int hidden = 2)
{
    return MakeParams(std::move(seed), 4, 4,
                      "21111"
                      "13111"
                      "11411"
                      "11131"
                      "41112",
                      3, 1, locked, hidden);
}

// The board as text: cell, tile index and sides, lock and end mark, in map order.
inline std::string Describe(const TileMap& map)
{
    std::string out;
    for (const auto& [cell, tile] : map) {
        out += cell.ToString() + ":" + std::to_string(tile->Index()) + ":" + std::to_string(tile->Hash()) +
               (tile->IsLocked ? "L" : "") + (tile->GoalValue ? "G" + std::to_string(tile->GoalValue) : "") + " ";
    }
    return out;
}

// A level's board, generated on this thread and not scrambled.
inline Puzzle Generate(const LevelParameters& p)
{
    BoardGenerator generator(p);
    EXPECT_EQ(generator.Run(), BoardGenerator::Status::Done);
    return generator.TakeBoard();
}

// Records what the controller reports to the progress owner.
struct FakeProgress : ILevelProgress {
    void SetLevelCompleted(std::int32_t id) override { completed.push_back(id); }
    const LevelData* FindLevel(std::int32_t id) const override
    {
        for (const LevelData& level : levels) {
            if (level.Id() == id) {
                return &level;
            }
        }
        return nullptr;
    }
    std::vector<std::int32_t> completed;
    std::vector<LevelData> levels;
};

struct ControllerHarness {
    // The controller reports to progress and keeps its saved game in store, when given.
    explicit ControllerHarness(ILevelProgress* progress = nullptr, engine::PreferenceStore* store = nullptr)
        : gc(scene.CreateNode("GameController").Add<GameController>())
    {
        if (progress) {
            ILevelProgress::Register(scene, progress);
        }
        if (store) {
            GameConfig::Use(scene, *store);
        }
    }

    // Steps frames until the board is ready; false if it never got there.
    bool Prepare(const LevelParameters& p, bool shuffle = true)
    {
        bool ready = false;
        gc.Prepare(p, [&ready] { ready = true; }, shuffle);
        return RunUntil([&ready] { return ready; });
    }
    // Frames here are far quicker than real ones, so the wait is bounded by wall time: the
    // route search runs on a worker at its own pace.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            loop.Step(1.0f / 60.0f);
            std::this_thread::yield();
        }
        return done();
    }

    std::string Describe() const { return testing::Describe(gc.GetTileMap()); }

    engine::FrameLoop loop;
    engine::Scene scene{loop};
    GameController& gc;
};

}  // namespace tuko::testing
