// The board on screen: building and showing the largest catalogue board, tearing it down and
// building the next, one frame with every tween of a full board running, and (with a display)
// rendered frames of it standing and in motion.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "puzzle/GameController.h"

namespace {

using namespace tuko;
using namespace tuko::engine;

const CatalogueLoadResult& Loaded()
{
    static const CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    return loaded;
}

const GameCatalogue& Catalogue() { return *Loaded().catalogue; }

// The board benchmarks need the shipped catalogue; without it they are skipped with the reason.
bool HaveCatalogue(benchmark::State& state)
{
    if (Loaded().Ok()) {
        return true;
    }
    std::string report = Loaded().Report();
    report.pop_back();  // the last line's newline
    state.SkipWithError(("no catalogue: " + report).c_str());
    return false;
}

// The catalogue level with the most cells, and its world.
std::pair<const LevelData*, const WorldData*> LargestLevel()
{
    const LevelData* best = nullptr;
    const WorldData* bestWorld = nullptr;
    int bestCells = -1;
    for (const WorldData& world : Catalogue().worlds) {
        for (const auto& level : world.levels) {
            const LevelParameters p = level->GetParameters();
            const int cells = (p.Width + 1) * (p.Height + 1);
            if (cells > bestCells) {
                best = level.get();
                bestWorld = &world;
                bestCells = cells;
            }
        }
    }
    return {best, bestWorld};
}

// A scene with the largest board prepared (not yet built).
struct BenchBoard {
    FrameLoop loop{1};
    Scene scene{loop};
    std::unique_ptr<ThemeLibrary> library;
    std::unique_ptr<BoardStage> stage;

    explicit BenchBoard(glm::ivec2 screen = {1280, 720})
    {
        EventScheduler::Clear();
        scene.Service<RenderSettings>().screenSize = screen;
        const auto [level, world] = LargestLevel();
        library = std::make_unique<ThemeLibrary>(scene, Catalogue());
        stage = std::make_unique<BoardStage>(scene, *library->Theme(world->theme), library->AllowedRewards(world->id));
        bool ready = false;
        stage->Controller().Prepare(level->GetParameters(), [&ready] { ready = true; }, true);
        while (!ready) {
            loop.Step(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    ~BenchBoard()
    {
        stage.reset();
        library.reset();
        EventScheduler::Clear();
    }
    void ShowFully()
    {
        stage->Board().StartBoard();
        while (!stage->Board().FullyShown()) {
            loop.Step(1.0f / 60.0f);
        }
    }
};

// Building the board (tiles, models, decorations, rings, rewards), then taking it down and
// building it again: the second board of a theme reuses every pooled object.
void BM_BoardBuildLargest(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    BenchBoard board;
    GameInterface& gi = board.stage->Board();
    gi.StartBoard();
    gi.Stop(nullptr, false);
    board.loop.Step(1.0f / 60.0f);
    const std::size_t created = gi.CreatedObjectCount();
    for (auto _ : state) {
        gi.StartBoard();
        state.PauseTiming();
        gi.Stop(nullptr, false);
        board.loop.Step(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(board.stage->Controller().GetTileMap().Count());
    state.counters["new pooled objects after the first"] = static_cast<double>(gi.CreatedObjectCount() - created);
}
BENCHMARK(BM_BoardBuildLargest)->Unit(benchmark::kMillisecond);

void BM_BoardTeardownAndRebuild(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    BenchBoard board;
    GameInterface& gi = board.stage->Board();
    gi.StartBoard();
    for (auto _ : state) {
        gi.Stop(nullptr, false);
        gi.StartBoard();
    }
}
BENCHMARK(BM_BoardTeardownAndRebuild)->Unit(benchmark::kMillisecond);

// One headless frame of the full board while every tile bumps in the solved wave, the hint
// loops run and the rings are still rising.
void BM_BoardFrameAllTweens(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    BenchBoard board;
    board.ShowFully();
    GameInterface& gi = board.stage->Board();
    board.stage->boardSettings.SolvedAnimationDuration = 0.2f;  // the whole board bumps at once, again and again
    board.stage->boardSettings.SolvedAnimationRepeatInterval = 0.05f;
    board.stage->boardSettings.TileMoveDuration = 1.0f;
    gi.ShowHint();
    gi.OnGameSolved();
    for (int i = 0; i < 30; ++i) {
        board.loop.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        board.loop.Step(1.0f / 60.0f);
    }
    state.counters["tiles"] = static_cast<double>(gi.GameTileMap().Count() + gi.DecoTileMap().Count());
}
BENCHMARK(BM_BoardFrameAllTweens)->Unit(benchmark::kMicrosecond);

// Drawn frames of the largest board, standing still (moving 0), with a pair of tiles swapping
// every half second (1) or bumping in the solved wave again and again (2), at a phone's portrait
// size and at 1280x720; skipped without a display. The counters give the median,
// 99th-percentile and worst frame, which is what a player feels.
void BM_BoardRenderedFrame(benchmark::State& state)
{
    if (!HaveCatalogue(state)) {
        return;
    }
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const bool moving = state.range(2) == 1;
    const bool wave = state.range(2) == 2;
    const bool saver = state.range(3) != 0;  // the battery saver: no shadows, no smoothing (and 30 fps pacing)
    WindowOptions options;
    options.size = size;
    options.fitToDesktop = false;
    options.resizable = false;
    options.vsync = false;
    std::string error;
    auto platform = SdlPlatform::Create(options, error);
    if (!platform) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    platform->SetPacing(false);
    auto renderer = CreateGlRenderer(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        BenchBoard board(platform->ScreenSize());
        board.scene.Service<RenderSettings>().shadowsEnabled = !saver;
        board.scene.Service<RenderSettings>().antiAliasing = !saver;
        const auto renderHook = board.loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(board.scene); });
        board.ShowFully();
        for (int i = 0; i < 60; ++i) {
            board.loop.Step(1.0f / 60.0f);
            platform->Present();
        }
        if (wave) {
            board.stage->boardSettings.SolvedAnimationRepeatInterval = 0.5f;  // a new wave as the last one ends
            board.stage->Board().OnGameSolved();
        }
        GameController& controller = board.stage->Controller();
        std::vector<Tile*> movable;
        for (Tile* tile : controller.SortedTiles()) {
            if (tile->IsSelectable()) {
                movable.push_back(tile);
            }
        }
        int reused = 0;
        int frame = 0;
        std::int64_t shadowTriangles = 0;  // when the map was last drawn
        std::vector<double> times;
        for (auto _ : state) {
            if (moving && movable.size() >= 2 && frame % 30 == 0) {
                const std::size_t a = static_cast<std::size_t>(frame / 30) % movable.size();
                controller.SwapTiles(movable[a], movable[(a + movable.size() / 2) % movable.size()], false);
            }
            const auto begin = std::chrono::steady_clock::now();
            board.loop.Step(1.0f / 60.0f);
            platform->Present();
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
            reused += renderer->Stats().shadowMapsReused;
            shadowTriangles = std::max(shadowTriangles, renderer->Stats().shadowTriangles);
            ++frame;
        }
        std::sort(times.begin(), times.end());
        const RenderStats& stats = renderer->Stats();
        state.counters["median ms"] = times[times.size() / 2];
        state.counters["p99 ms"] = times[times.size() * 99 / 100];
        state.counters["worst ms"] = times.back();
        state.counters["over 33 ms"] = static_cast<double>(std::count_if(times.begin(), times.end(), [](double t) { return t > 33.0; }));
        state.counters["meshes"] = stats.meshesDrawn;
        state.counters["triangles"] = static_cast<double>(stats.triangles);
        state.counters["shadow triangles"] = static_cast<double>(shadowTriangles);
        state.counters["draw calls"] = stats.drawCalls;
        state.counters["shadow maps reused"] = reused;
    }
}
BENCHMARK(BM_BoardRenderedFrame)
    ->ArgNames({"w", "h", "moving", "saver"})
    ->Args({540, 960, 0, 0})
    ->Args({540, 960, 1, 0})
    ->Args({540, 960, 1, 1})
    ->Args({540, 960, 2, 0})
    ->Args({1280, 720, 0, 0})
    ->Args({1280, 720, 1, 0})
    ->Args({1280, 720, 1, 1})
    ->Args({1280, 720, 2, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240);

}  // namespace
