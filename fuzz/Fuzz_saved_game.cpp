// The saved-game text in the preferences: any text restores a board or is refused, never a
// crash, and a refusal leaves the board as it was.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "puzzle/GameController.h"
#include "puzzle/ILevelProgress.h"
#include "puzzle/LevelData.h"

namespace {

using namespace tuko;

// The only level the board can look up: id 7 with a 2 by 2 layout. FindLevel gives null for any
// other id, so a saved text naming level 8, say, finds no level. Completion is ignored, so no
// input changes what the next one can find.
struct OneLevel : ILevelProgress {
    OneLevel()
    {
        auto board = std::make_shared<BoardLayoutData>();
        board->width = 2;
        board->height = 2;
        board->layout = "211111112";
        level._id = 7;
        level._boardData = board;
        level._seed = "saved";
    }
    void SetLevelCompleted(std::int32_t) override {}
    const LevelData* FindLevel(std::int32_t id) const override { return id == level.Id() ? &level : nullptr; }
    LevelData level;
};

// Members are built in the order declared: the scene needs the loop, and the controller is a
// component on a node of that scene. The constructor body then registers the store and the
// progress.
struct World {
    World() : controller(scene.CreateNode("GameController").Add<GameController>())
    {
        GameConfig::Use(scene, store);
        ILevelProgress::Register(scene, &progress);
    }
    // The store and the progress outlive the scene that writes to them.
    engine::PreferenceStore store;
    OneLevel progress;
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    GameController& controller;
};

// Flattens the tile map to text, one "cell:index;" entry per tile, so that two states of the board
// can be compared as strings.
std::string Describe(const GameController& gc)
{
    std::string out;
    for (const auto& [cell, tile] : gc.GetTileMap()) {
        out += cell.ToString() + ":" + std::to_string(tile->Index()) + ";";
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for the later ones, so a board restored by one input is
    // the state that a refusal of the next must leave alone.
    static World world;
    world.store.SetString(GameDataIds::SavedGameData, std::string(reinterpret_cast<const char*>(data), size));
    const std::string before = Describe(world.controller);
    // Stays -1 until the callback answers, then holds 1 for restored or 0 for refused. The
    // callback writes to this local by reference, which holds because the function never returns
    // while it is still -1.
    int result = -1;
    world.controller.PrepareSaved([&result](bool ok) { result = ok ? 1 : 0; });
    // The answer may need further frames, so the loop is stepped at a nominal 60 per second until
    // it comes or ten real seconds have passed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (result < 0 && std::chrono::steady_clock::now() < deadline) {
        world.loop.Step(1.0f / 60.0f);
        std::this_thread::yield();
    }
    if (result < 0 || (result == 0 && Describe(world.controller) != before)) {
        std::abort();
    }
    return 0;
}
