// Waterway creatures on the largest catalogue board: one frame of all three swimming, and
// rebuilding every route as a swap does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "board/TileAgent.h"
#include "board/TileAgentController.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "puzzle/GameController.h"

namespace {

using namespace tuko;

// The largest board of the catalogue, whole (the longest routes), fully shown.
struct AgentBoard {
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    std::unique_ptr<ThemeLibrary> library;
    std::unique_ptr<BoardStage> stage;
    bool ok = false;

    AgentBoard()
    {
        EventScheduler::Clear();
        static const CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
        if (!loaded.Ok()) {
            return;
        }
        const LevelData* best = nullptr;
        const WorldData* bestWorld = nullptr;
        int bestCells = -1;
        for (const WorldData& world : loaded.catalogue->worlds) {
            for (const auto& level : world.levels) {
                const LevelParameters p = level->GetParameters();
                if ((p.Width + 1) * (p.Height + 1) > bestCells) {
                    bestCells = (p.Width + 1) * (p.Height + 1);
                    best = level.get();
                    bestWorld = &world;
                }
            }
        }
        scene.Service<engine::RenderSettings>().screenSize = {540, 960};
        library = std::make_unique<ThemeLibrary>(scene, *loaded.catalogue);
        stage = std::make_unique<BoardStage>(scene, *library->Theme(bestWorld->theme));
        bool ready = false;
        stage->Controller().Prepare(best->GetParameters(), [&ready] { ready = true; }, false);
        while (!ready) {
            loop.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        stage->Board().StartBoard();
        while (!stage->Board().FullyShown()) {
            loop.Step(1.0f / 60.0f);
        }
        ok = true;
    }
    ~AgentBoard()
    {
        stage.reset();
        library.reset();
        EventScheduler::Clear();
    }
    TileAgentController& Agents() const { return stage->TileAgents(); }
};

// The controller's frame: every creature's move and fade (without the rest of the frame).
void BM_TileAgentsFrame(benchmark::State& state)
{
    AgentBoard board;
    if (!board.ok) {
        state.SkipWithError("no catalogue");
        return;
    }
    TileAgentController& agents = board.Agents();
    const float pace = agents.Pace();
    int frames = 0;
    for (auto _ : state) {
        for (int slot = 0; slot < 3; ++slot) {
            if (TileAgent* agent = agents.Agent(slot)) {
                agent->UpdateAgent(1.0f / 60.0f, pace);
                agent->UpdateReset(1.0f / 60.0f, pace);
            }
        }
        // The fades wait for the next frame; a real frame now and then lets them run.
        if (++frames % 8 == 0) {
            state.PauseTiming();
            board.loop.Step(1.0f / 60.0f);
            state.ResumeTiming();
        }
    }
    std::size_t pieces = 0;
    for (int slot = 0; slot < 3; ++slot) {
        pieces += agents.Agent(slot) ? agents.Agent(slot)->CurrentPath().size() : 0;
    }
    state.counters["route pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_TileAgentsFrame)->Unit(benchmark::kMicrosecond);

// Rebuilding all three routes, as after every swap.
void BM_TileAgentsResetPaths(benchmark::State& state)
{
    AgentBoard board;
    if (!board.ok) {
        state.SkipWithError("no catalogue");
        return;
    }
    TileAgentController& agents = board.Agents();
    for (auto _ : state) {
        agents.ResetPaths();
    }
}
BENCHMARK(BM_TileAgentsResetPaths)->Unit(benchmark::kMicrosecond);

}  // namespace
