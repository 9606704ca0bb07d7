/*
 * Measures three per-frame costs of the engine: advancing tweens and sequences, recomputing world
 * poses under a moved root, and resuming waiting coroutines. Each benchmark builds its own loop
 * and workload first and times only the update. Results are handed to DoNotOptimize so that the
 * compiler cannot drop the work that produced them.
 */
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tests/common/TweenWorkload.h"

namespace tuko::engine {
namespace {

// 500 running tweens of every kind and 250 looping sequences (two tweens, a callback and an
// interval each), advanced by one frame.
void TweensAndSequencesOneFrame(benchmark::State& state)
{
    FrameLoop loop;
    Scene scene(loop);
    Tweens& tweens = scene.Service<Tweens>();
    workloads::TweenWorkload workload;
    workload.Start(scene);
    // One update runs untimed, so first-frame work of the freshly started workload stays out of
    // the figures.
    tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(workload.value);
    benchmark::DoNotOptimize(workload.callbacks);
}
BENCHMARK(TweensAndSequencesOneFrame)->Unit(benchmark::kMicrosecond);

// A 2,000-node scene (a root, 40 groups of 49): move the root, then read every world pose.
void WorldPosesAfterMovingRoot(benchmark::State& state)
{
    FrameLoop loop;
    Scene scene(loop);
    Node& root = scene.CreateNode("root");
    // Parents go in ahead of their children, so poses are read from the root downwards. The root
    // is in the list too: 1 + 40 * 50 gives 2,001 entries.
    std::vector<Node*> nodes{&root};
    for (int g = 0; g < 40; ++g) {
        Node& group = scene.CreateNode("group", &root);
        group.SetLocalPosition({static_cast<float>(g), 0, 0});
        nodes.push_back(&group);
        for (int i = 0; i < 49; ++i) {
            Node& leaf = scene.CreateNode("leaf", &group);
            leaf.SetLocalPosition({0, 0, static_cast<float>(i)});
            leaf.SetLocalEulerAngles({0, static_cast<float>(i * 7), 0});
            nodes.push_back(&leaf);
        }
    }
    float x = 0.0f;
    for (auto _ : state) {
        // x keeps growing so that the root is given a new position rather than the one it already
        // holds.
        x += 0.01f;
        root.SetLocalPosition({x, 0, 0});
        for (const Node* n : nodes) {
            benchmark::DoNotOptimize(n->WorldMatrix());
        }
    }
    state.counters["nodes"] = static_cast<double>(nodes.size());
}
BENCHMARK(WorldPosesAfterMovingRoot)->Unit(benchmark::kMicrosecond);

// Never finishes: it suspends until the next frame, counts the resume and waits again. The counter
// is held by reference across suspensions, so it must outlive any further resume of the sequence.
Sequence EveryFrame(int& resumes)
{
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

// 1,000 timed sequences, all resuming in one frame.
void ThousandSequencesResume(benchmark::State& state)
{
    FrameLoop loop;
    int resumes = 0;
    std::vector<SequenceHandle> handles;
    for (int i = 0; i < 1000; ++i) {
        handles.push_back(loop.GetSequencer().Start(EveryFrame(resumes)));
    }
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(ThousandSequencesResume)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tuko::engine
