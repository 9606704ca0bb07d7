#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

struct HeadlessRun : ::testing::Test {
    FrameLoop loop{1};
    Scene scene{loop};
    std::string error;
    std::optional<Display> display = OpenDisplay(true, {540, 960}, {}, std::nullopt, loop, scene, error);
    HeadlessPlatform& Platform() { return static_cast<HeadlessPlatform&>(*display->platform); }
};

TEST_F(HeadlessRun, StopsAfterTheFramesAskedForWithEveryOneShown)
{
    ASSERT_TRUE(display) << error;
    FrameRun run;
    run.fixedStep = true;
    run.frames = 5;
    std::vector<int> shown;
    run.afterPresent = [&shown](int frame) { shown.push_back(frame); };
    RunFrames(loop, *display, run);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Platform().PresentedFrames(), 5);
}

TEST_F(HeadlessRun, AFrameRefusedBeforePresentIsNeverShown)
{
    ASSERT_TRUE(display) << error;
    FrameRun run;
    run.fixedStep = true;
    run.beforePresent = [](int frame) { return frame < 3; };  // a screenshot taken on frame 3
    RunFrames(loop, *display, run);
    EXPECT_EQ(Platform().PresentedFrames(), 2);
}

// Scripted runs step a fixed 1/60 s whatever the clock says; played runs step by the time that
// passed, but a stall (a debugger, a dragged window) never becomes a leap.
TEST_F(HeadlessRun, StepsFollowTheClockUnlessFixedAndNeverLeap)
{
    ASSERT_TRUE(display) << error;
    std::vector<float> steps;
    const auto hook = loop.AddHook(FramePhase::Update, [&steps](float dt) { steps.push_back(dt); });
    // The clock when each frame starts: at once, 20 ms later, then after a five-second stall.
    const double clock[] = {0.0, 0.02, 5.0};
    FrameRun run;
    run.frames = 3;
    run.afterPresent = [&](int frame) {
        if (frame < 3) {
            Platform().SetNow(clock[frame]);
        }
    };
    RunFrames(loop, *display, run);
    EXPECT_EQ(steps, (std::vector<float>{0.0f, 0.02f, 0.25f}));

    steps.clear();
    run.fixedStep = true;
    RunFrames(loop, *display, run);
    EXPECT_EQ(steps, (std::vector<float>(3, 1.0f / 60.0f)));
}

TEST_F(HeadlessRun, EndsWhenTheGameQuits)
{
    ASSERT_TRUE(display) << error;
    FrameRun run;
    run.fixedStep = true;
    run.afterPresent = [this](int frame) {
        if (frame == 4) {
            loop.Quit();
        }
    };
    RunFrames(loop, *display, run);
    EXPECT_EQ(Platform().PresentedFrames(), 4);
}

}  // namespace
}  // namespace tuko::engine
