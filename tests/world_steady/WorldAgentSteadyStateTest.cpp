#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/WorldAgentWorkload.h"

// The test looks only at the allocations in the window it cares about.

namespace tuko {
namespace {

TEST(WorldAgentSteadyState, TripsStartingTravellingAndEndingAllocateNothing)
{
    EventScheduler::Clear();
    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    workloads::WorldAgentWorkload workload(scene);
    int arrivals = 0;
    for (WorldAgent* agent : workload.agents) {
        agent->PathComplete.SubscribeUnscoped([&](WorldAgent&) { ++arrivals; });
    }
    // Long enough for every buffer to have met its longest trip.
    for (int i = 0; i < 60 * 60; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    const long before = g_allocations.load();
    const int arrivedBefore = arrivals;
    for (int i = 0; i < 60 * 30; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    if (TUKO_COUNT_ALLOCATIONS) {
        EXPECT_EQ(g_allocations.load() - before, 0);
    }
    EXPECT_GT(arrivals - arrivedBefore, 20);  // the window saw many trips begin and end
    workload.controller->DisableAgents();
    EventScheduler::Clear();
}

}  // namespace
}  // namespace tuko
