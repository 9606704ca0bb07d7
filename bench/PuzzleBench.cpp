// Speed of the rules: the route search's inner loop, whole board generation, and the per-move
// checks (solved state and hint pair) on a board of about 60 tiles.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/GameController.h"

namespace {

using namespace tuko;

// Tiles are owned by the vector, while the map holds plain pointers into them, so both must live
// and die together. A tile's number is the vector's size just before it is added, which makes
// numbers run from 0 without gaps.
struct Island {
    explicit Island(int radius)
    {
        for (int q = -radius; q <= radius; ++q) {
            for (int r = -radius; r <= radius; ++r) {
                const HexCoordinates c(q, r);
                // The two loops cover a square of coordinates, and this test trims it to a
                // hexagon. With radius 6 that leaves 127 of the 13 x 13 = 169 pairs.
                if (HexCoordinates::Distance(c, {}) <= radius) {
                    tiles.push_back(std::make_unique<Tile>(static_cast<int>(tiles.size()), c));
                    map.Set(c, tiles.back().get());
                }
            }
        }
    }
    std::vector<std::unique_ptr<Tile>> tiles;
    TileMap map;
};

// A walled-in goal: the search never succeeds, so every iteration is the inner loop at work.
void BM_DepthLimitedSearch(benchmark::State& state)
{
    // Radius 6 puts the goal at (5, 0) one step inside the rim, so all six of its neighbours exist
    // and the wall has no gap.
    Island island(6);
    Tile* goal = island.map.GetOr({5, 0}, nullptr);
    for (int d = 0; d < 6; ++d) {
        if (Tile* n = island.map.GetOr(goal->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)], nullptr)) {
            // Direction d leads from the goal to the neighbour, so the neighbour's side that faces
            // the goal is the opposite one.
            n->SetDirectionValue(OppositeDirection(d), 3);
        }
    }
    Tile* start = island.map.GetOr({-5, 0}, nullptr);
    RandomSource rng(42);
    std::uint64_t iterations = 0;
    for (auto _ : state) {
        // Budget and search are new in each pass, so none starts with steps already spent. The
        // limit is the benchmark's argument, 4'000'000.
        SearchStepBudget budget(static_cast<std::uint64_t>(state.range(0)));
        DepthLimitedSearch search(rng);
        search.SetStepBudget(&budget);
        search.SearchNow(island.map, start, goal, 40);
        iterations += search.Iterations();
    }
    // Counting search iterations as items gives a speed per iteration, which stays comparable when
    // the budget changes.
    state.SetItemsProcessed(static_cast<std::int64_t>(iterations));
}
BENCHMARK(BM_DepthLimitedSearch)->Arg(4'000'000)->Unit(benchmark::kMillisecond);

// Width and height are the highest indices, not counts, so a layout needs (width + 1) x (height +
// 1) characters: 2 and 3 give 3 x 4 = 12 for the small level.
LevelParameters Level(std::string seed, int width, int height, std::string layout, int locked, int hidden, int extra)
{
    LevelParameters p;
    p.Seed = std::move(seed);
    p.Width = width;
    p.Height = height;
    p.Layout = std::move(layout);
    p.LockedTileCount = locked;
    p.HiddenTileCount = hidden;
    p.ExtraPathLength = extra;
    return p;
}

LevelParameters SmallLevel() { return Level("bench-small", 2, 3, "211111111112", 0, 0, 1); }
LevelParameters MediumLevel() { return Level("bench-medium", 4, 4, "2111113111114111113141112", 2, 2, 1); }
LevelParameters LargeLevel()
{
    // 7 x 7 = 49 characters with a '0' in each of the four corners, which leaves 45 cells.
    return Level("bench-large", 6, 6, "0211110111113111111114111114111111113111110111120", 5, 4, 3);
}
// 8 columns of 8 rows less four corners: 60 tiles.
LevelParameters SixtyTileLevel()
{
    return Level("bench-sixty", 7, 7,
                 "02111110"
                 "11111111"
                 "13111111"
                 "11114111"
                 "11141111"
                 "11111131"
                 "11111111"
                 "01111120",
                 6, 0, 4);
}

// The order of the members matters: the scene is built on the loop and the controller lives on a
// node of the scene. Searching off the worker keeps that work on the thread being timed.
struct Harness {
    Harness() : gc(scene.CreateNode("GameController").Add<GameController>()) { gc.SetSearchOnWorker(false); }
    // Steps the loop until the callback reports the board ready. The callback writes to a local
    // variable, so this must not return before it has run.
    void Build(const LevelParameters& p)
    {
        bool ready = false;
        gc.Prepare(p, [&ready] { ready = true; }, true);
        while (!ready) {
            loop.Step(1.0f / 60.0f);
        }
    }
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    GameController& gc;
};

// The parameters are made once, before timing. Each pass prepares the same level again on the same
// controller, and the frame steps that takes are part of the time.
void BM_Generate(benchmark::State& state, LevelParameters (*level)())
{
    Harness h;
    const LevelParameters p = level();
    for (auto _ : state) {
        h.Build(p);
        benchmark::DoNotOptimize(h.gc.GetTileMap().Count());
    }
    state.counters["tiles"] = static_cast<double>(h.gc.GetTileMap().Count());
}
BENCHMARK_CAPTURE(BM_Generate, small, &SmallLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generate, medium, &MediumLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generate, large, &LargeLevel)->Unit(benchmark::kMicrosecond);

// Two catalogue levels as authored: the one with the most tiles, and the one whose routes take
// the most search steps.
LevelParameters CatalogueMostTiles()
{
    return Level("crag-01", 7, 8, "000131100014111100011111111111111114111111211111111011021111111011131100", 3, 2, 1);
}
LevelParameters CatalogueMostSteps()
{
    return Level("hollow-09", 7, 7, "0014231001111111111111111111111011111111311101100011121000114100", 3, 2, 0);
}
BENCHMARK_CAPTURE(BM_Generate, catalogue_most_tiles, &CatalogueMostTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Generate, catalogue_most_steps, &CatalogueMostSteps)->Unit(benchmark::kMicrosecond);

void BM_CheckSolvedAndHint(benchmark::State& state)
{
    Harness h;
    h.Build(SixtyTileLevel());
    for (auto _ : state) {
        benchmark::DoNotOptimize(h.gc.CheckSolved());
        // Both pointers are cleared in each pass, so a pair found earlier cannot be mistaken for a
        // new result.
        Tile* a = nullptr;
        Tile* b = nullptr;
        benchmark::DoNotOptimize(h.gc.TryGetHintTiles(a, b));
        benchmark::DoNotOptimize(a);
    }
    state.counters["tiles"] = static_cast<double>(h.gc.GetTileMap().Count());
}
BENCHMARK(BM_CheckSolvedAndHint)->Unit(benchmark::kNanosecond);

// One player move as the rules see it: a swap (with its solved check and event) and back.
void BM_SwapTiles(benchmark::State& state)
{
    Harness h;
    h.Build(SixtyTileLevel());
    Tile* a = nullptr;
    Tile* b = nullptr;
    h.gc.TryGetHintTiles(a, b);
    for (auto _ : state) {
        h.gc.SwapTiles(a, b, true);
        // The second swap undoes the first, so each pass meets the same board.
        h.gc.SwapTiles(a, b, true);
    }
    // Two swaps per pass: the item rate is for single swaps, while the time shown covers the pair.
    state.SetItemsProcessed(2 * static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SwapTiles)->Unit(benchmark::kNanosecond);

}  // namespace
