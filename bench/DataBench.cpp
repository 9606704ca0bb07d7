// Reading the shipped data at start: the whole catalogue load, which the game and the tools run
// at every start, and the share of it that routes every level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/data/CatalogueLoader.h"
#include "content/data/LevelRouteCheck.h"

namespace {

using namespace tuko;

// Times a full catalogue load on each pass and, in a second benchmark, only the route check over
// levels loaded once beforehand. Both give up with the first load error as the reason, and both
// add the tutorial level by hand because the catalogue holds it outside its worlds.
void BM_CatalogueLoad(benchmark::State& state)
{
    std::size_t levels = 0;
    for (auto _ : state) {
        CatalogueLoadResult result = LoadCatalogue(DefaultDataDirectory());
        if (!result.Ok()) {
            state.SkipWithError(("no catalogue: " + result.errors.front().ToString()).c_str());
            return;
        }
        // Starts at one for the tutorial level and restarts on each pass, so the counter describes
        // a single load: worlds of 10 and 12 levels give 23.
        levels = 1;
        for (const WorldData& world : result.catalogue->worlds) {
            levels += world.levels.size();
        }
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_CatalogueRouteCheck(benchmark::State& state)
{
    const CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        state.SkipWithError(("no catalogue: " + loaded.errors.front().ToString()).c_str());
        return;
    }
    // The parameters are gathered before timing starts, so the loop pays for routing alone.
    std::vector<LevelParameters> levels{loaded.catalogue->tutorialLevel->GetParameters()};
    for (const WorldData& world : loaded.catalogue->worlds) {
        for (const auto& level : world.levels) {
            levels.push_back(level->GetParameters());
        }
    }
    std::uint64_t most = 0;
    for (auto _ : state) {
        // A new checker on each pass keeps one pass from building on state left by the last.
        LevelRouteCheck check;
        for (const LevelParameters& level : levels) {
            benchmark::DoNotOptimize(check.Routes(level));
            most = std::max(most, check.StepsUsed());
        }
    }
    state.counters["most steps"] = static_cast<double>(most);
}
BENCHMARK(BM_CatalogueRouteCheck)->Unit(benchmark::kMillisecond);

}  // namespace
