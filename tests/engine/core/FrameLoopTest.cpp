/*
 * Steps the frame loop by hand with chosen frame lengths and checks what follows: phase order, the
 * number of physics steps, clock readings, and the pause, quit and frame-rate settings. The checks
 * in a test build on one another, because the loop and its clock carry time over from one Step to
 * the next.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"

namespace tuko::engine {
namespace {

TEST(FrameLoop, PhasesRunInOrderWithPhysicsCatchUp)
{
    FrameLoop loop;
    std::vector<std::string> order;
    const char* names[] = {"input", "physics", "update", "late", "render", "end"};
    std::vector<Subscription> hooks;
    for (int p = 0; p < static_cast<int>(FramePhase::Count); ++p) {
        // Names are matched to phases by enum value, so the array must follow the order of
        // FramePhase. The subscriptions are kept in hooks because a handler ends with its
        // subscription.
        hooks.push_back(loop.AddHook(static_cast<FramePhase>(p), [&order, name = names[p]](float) { order.emplace_back(name); }));
    }
    loop.Step(0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "physics", "physics", "update", "late", "render", "end"}));

    // Steps per frame at the default 0.02 s step: the remainder carries over, catch-up stops
    // at 0.1 s, and a paused game (timescale 0) steps no physics at all.
    const struct {
        float frame;
        float timescale;
        int steps;
    } frames[] = {{0.01f, 1, 1}, {0.01f, 1, 0}, {0.5f, 1, 5}, {0.016f, 1, 0}, {0.1f, 0, 0}, {0.04f, 0.5f, 1}};
    // Row order matters, starting from the 0.01 s left by the 0.05 s frame above: 0.01 + 0.01
    // gives one step, the next 0.01 none. The capped 0.5 s frame must drop its excess, or the
    // 0.016 s row would step. The last row adds 0.04 x 0.5 = 0.02 s, one step.
    for (const auto& f : frames) {
        loop.GetClock().SetTimescale(f.timescale);
        order.clear();
        loop.Step(f.frame);
        EXPECT_EQ(std::count(order.begin(), order.end(), "physics"), f.steps) << f.frame << " x " << f.timescale;
    }
    EXPECT_EQ(loop.GetClock().FixedDeltaTime(), 0.02f);
}

TEST(FrameLoop, TimeLifecycleEventsAndFrameRate)
{
    FrameLoop loop;
    loop.GetClock().SetTimescale(-2.0f);
    EXPECT_EQ(loop.GetClock().Timescale(), 0.0f) << "never below 0";
    loop.GetClock().SetTimescale(0.5f);
    loop.Step(0.25f);
    loop.Step(2.0f);  // a stall counts as at most 1/3 s of game time
    EXPECT_DOUBLE_EQ(loop.GetClock().UnscaledTime(), 2.25);
    // The cap applies before the timescale: 0.25 x 0.5 = 0.125, then 1/3 x 0.5. Unscaled time
    // above takes the full 2 s.
    EXPECT_NEAR(loop.GetClock().Time(), 0.125 + 0.5 / 3.0, 1e-6);
    EXPECT_FLOAT_EQ(loop.GetClock().UnscaledDeltaTime(), 2.0f);
    EXPECT_EQ(loop.GetClock().FrameCount(), 2u);

    std::vector<bool> paused;
    int quits = 0;
    const auto onPaused = loop.Paused.Subscribe([&](bool p) { paused.push_back(p); });
    const auto onQuitting = loop.Quitting.Subscribe([&] { ++quits; });
    loop.SetPaused(true);
    loop.SetPaused(true);
    loop.SetPaused(false);
    loop.Quit();
    loop.Quit();
    EXPECT_EQ(paused, (std::vector<bool>{true, false})) << "only changes are announced";
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(loop.QuitRequested());

    EXPECT_EQ(loop.TargetFrameRate(), 60);
    loop.SetTargetFrameRate(30);
    EXPECT_EQ(loop.TargetFrameRate(), 30);
    loop.SetTargetFrameRate(0);
    EXPECT_EQ(loop.TargetFrameRate(), 60) << "nonsense falls back to the default";
}

}  // namespace
}  // namespace tuko::engine
