#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "tests/common/WorldAgentWorkload.h"

// Counts every allocation in this program; the test looks only at the window it cares about.
// AddressSanitizer brings its own allocator, so the count is taken without it.
#if defined(__SANITIZE_ADDRESS__)
#define TUKO_COUNT_ALLOCATIONS 0
#else
#define TUKO_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
}

#if TUKO_COUNT_ALLOCATIONS
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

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
