// Waterway creatures in steady play allocate nothing: swimming, starting over, and rebuilding
// every route as a swap does. A program of its own, since it counts every allocation.
#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/TileAgent.h"
#include "board/TileAgentController.h"
#include "tests/common/CountingAllocator.h"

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
