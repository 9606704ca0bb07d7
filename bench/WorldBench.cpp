// Creatures around the island: a frame of the busiest set in flight, and a swimmer planning
// its route around the rings.
#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameLoop.h"
#include "tests/common/WorldAgentWorkload.h"

namespace tuko {
namespace {

// A whole frame of a scene holding only the creatures: an upper bound for their updates.
void BM_WorldAgentsFrame(benchmark::State& state)
{
    EventScheduler::Clear();
    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    workloads::WorldAgentWorkload workload(scene);
    for (int i = 0; i < 600; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
    }
    workload.controller->DisableAgents();
    EventScheduler::Clear();
}
BENCHMARK(BM_WorldAgentsFrame);

// The same frame without creatures, to take away.
void BM_EmptyFrame(benchmark::State& state)
{
    EventScheduler::Clear();
    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    scene.CreateNode("GameLoop").Add<GameLoop>();
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_SwimmerRoute(benchmark::State& state)
{
    EventScheduler::Clear();
    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    workloads::WorldAgentWorkload workload(scene);
    WorldAgent& swimmer = *workload.agents.back();
    for (auto _ : state) {
        benchmark::DoNotOptimize(workload.controller->GetPath(swimmer).size());
    }
    workload.controller->DisableAgents();
    EventScheduler::Clear();
}
BENCHMARK(BM_SwimmerRoute);

}  // namespace
}  // namespace tuko
