/*
 * Fills a scene with tweens and a thousand coroutines, lets them run for some frames, and then
 * checks that further frames allocate no memory. The closing counts prove that the work was really
 * going on during the measured frames.
 */
#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/TweenWorkload.h"

// The test below only looks at the allocations in the window it cares about.

namespace tuko::engine {
namespace {

// Reuses one Wait by reference instead of building a new one per round.
Sequence EveryFrame(int& resumes, const Wait& wait)
{
    for (;;) {
        co_await wait;
        ++resumes;
    }
}

TEST(SteadyState, FramesOfTweensAndSequencesAllocateNothing)
{
    FrameLoop loop;
    Scene scene(loop);
    Tweens& tweens = scene.Service<Tweens>();
    workloads::TweenWorkload workload;
    workload.Start(scene);
    int resumes = 0;
    const Wait nextFrame = NextFrame();
    const Wait shortWait = Seconds(0.01f);
    std::vector<SequenceHandle> sequences;
    for (int i = 0; i < 1000; ++i) {
        // Odd entries wait for the next frame, even ones for 0.01 s. That is shorter than a frame
        // of 1/60 s, so both kinds resume once per frame.
        sequences.push_back(loop.GetSequencer().Start(EveryFrame(resumes, i % 2 ? nextFrame : shortWait)));
    }
    // Anything allocated while getting going falls into these ten frames, before the count is
    // read.
    for (int i = 0; i < 10; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    const long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    // Without the counting allocator a difference of 0 would prove nothing, so the check depends
    // on the build; the checks below always run.
    if (TUKO_COUNT_ALLOCATIONS) {
        EXPECT_EQ(g_allocations.load() - before, 0);
    }
    EXPECT_EQ(tweens.ActiveTweenCount(), 1000u);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 250u);
    EXPECT_GT(workload.callbacks, 250 * 8);
    // 10 warm-up frames and 120 measured ones, with 1000 resumes each.
    EXPECT_EQ(resumes, 130 * 1000);
}

}  // namespace
}  // namespace tuko::engine
