// Waterway creatures in steady play allocate nothing: swimming, starting over, and rebuilding
// every route as a swap does. A program of its own, since it counts every allocation.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/TileAgent.h"
#include "board/TileAgentController.h"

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

namespace tuko::test {
namespace {

using TileAgentSteadyState = BoardFixture;

TEST_F(TileAgentSteadyState, SwimmingStartingOverAndNewRoutesAllocateNothing)
{
    Prepare(LevelById(305), false);  // whole waterways: the longest routes
    StartAndShow();
    TileAgentController& agents = Stage().TileAgents();
    int startsOver = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            bool resetting[3];
            for (int slot = 0; slot < 3; ++slot) {
                resetting[slot] = agents.Agent(slot)->IsResetting();
            }
            agents.ResetPaths();
            Step();
            for (int slot = 0; slot < 3; ++slot) {
                startsOver += !resetting[slot] && agents.Agent(slot)->IsResetting();
            }
        }
    };
    run(60 * 10);
    const long before = g_allocations.load();
    const int startedBefore = startsOver;
    // The board's own frame allocates nothing once it stands, so the whole frame is counted.
    run(60 * 10);
    if (TUKO_COUNT_ALLOCATIONS) {
        EXPECT_EQ(g_allocations.load() - before, 0);
    }
    EXPECT_GT(startsOver - startedBefore, 5) << "the window saw creatures start over";
}

}  // namespace
}  // namespace tuko::test
