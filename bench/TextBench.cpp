// Laying out the labels of one screen: the first time (fresh atlas and caches), again with
// warm caches, and asking labels that have not changed.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"

using namespace tuko::engine;

namespace {

// Ten samples are repeated five times, and from the eleventh text on the index is appended: text 0
// is "Play", text 10 is "Play 10". No two texts are equal, so a pass never lays out the same
// string twice.
std::vector<std::string> ScreenTexts()
{
    const char* samples[] = {
        "Play", "Settings", "Music volume", "Effects volume", "Battery saver",
        "Swap two tiles to <color=#ffff00>join the water</color>",
        "Level <b>12</b> completed!", "Ruvo smashed a tile. Fix the waterways!",
        "<size=32>World 3</size>\nThe windy cliffs", "Tap a tile, then another one to swap them.",
    };
    std::vector<std::string> texts;
    for (int i = 0; i < 50; ++i) {
        texts.push_back(std::string(samples[i % 10]) + (i >= 10 ? " " + std::to_string(i) : ""));
    }
    return texts;
}

// Font size and box match those of the labels in the unchanged-label benchmark, so the figures can
// be compared.
TextSettings LabelSettings()
{
    TextSettings s;
    s.fontSize = 28.0f;
    s.rectSize = {420.0f, 120.0f};
    return s;
}

void BM_Layout50LabelsFirstTime(benchmark::State& state)
{
    const auto texts = ScreenTexts();
    const TextSettings settings = LabelSettings();
    TextLayout layout;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<TextEngine>();
        // Called while the clock is stopped, so that getting the engine ready is not charged to
        // the first layout.
        engine->Ready();
        state.ResumeTiming();
        for (const auto& t : texts) {
            engine->Layout(t, settings, layout);
        }
        benchmark::DoNotOptimize(layout.glyphs.data());
        state.PauseTiming();
        // Destroyed by hand while the clock is stopped. Left to the end of the scope, it would be
        // destroyed after timing resumes and would count.
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Layout50LabelsFirstTime)->Unit(benchmark::kMicrosecond);

void BM_Layout50LabelsWarmCaches(benchmark::State& state)
{
    const auto texts = ScreenTexts();
    const TextSettings settings = LabelSettings();
    TextEngine engine;
    TextLayout layout;
    // One untimed round over the same texts and settings fills the caches that the timed rounds
    // then read.
    for (const auto& t : texts) {
        engine.Layout(t, settings, layout);
    }
    for (auto _ : state) {
        for (const auto& t : texts) {
            engine.Layout(t, settings, layout);
        }
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
}
BENCHMARK(BM_Layout50LabelsWarmCaches)->Unit(benchmark::kMicrosecond);

void BM_Layout50LabelsUnchanged(benchmark::State& state)
{
    FrameLoop loop(0);
    Scene scene(loop);
    Node& canvasNode = scene.CreateNode("Canvas");
    canvasNode.Add<Canvas>();
    // The scene's nodes own the labels; these pointers are good as long as the scene stands, which
    // is declared earlier and so outlives them.
    std::vector<Label*> labels;
    for (const auto& t : ScreenTexts()) {
        Node& node = scene.CreateNode("Label", &canvasNode);
        node.Add<RectTransform>().sizeDelta = {420.0f, 120.0f};
        auto& label = node.Add<Label>();
        label.fontSize = 28.0f;
        label.SetText(t);
        // The first layout happens here, after text, size and font are set. Nothing is changed
        // afterwards, so the timed calls measure just the check for changes.
        label.Layout();
        labels.push_back(&label);
    }
    for (auto _ : state) {
        for (Label* label : labels) {
            benchmark::DoNotOptimize(&label->Layout());
        }
    }
}
BENCHMARK(BM_Layout50LabelsUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
