#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TweenWorkload.h"

// Counts every allocation in this test program; the test below only looks at the window it
// cares about. AddressSanitizer brings its own allocator, so the count is taken without it.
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

namespace tuko::engine {
namespace {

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
        sequences.push_back(loop.GetSequencer().Start(EveryFrame(resumes, i % 2 ? nextFrame : shortWait)));
    }
    for (int i = 0; i < 10; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    const long before = g_allocations.load();
    for (int i = 0; i < 120; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    if (TUKO_COUNT_ALLOCATIONS) {
        EXPECT_EQ(g_allocations.load() - before, 0);
    }
    EXPECT_EQ(tweens.ActiveTweenCount(), 1000u);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 250u);
    EXPECT_GT(workload.callbacks, 250 * 8);
    EXPECT_EQ(resumes, 130 * 1000);
}

}  // namespace
}  // namespace tuko::engine
