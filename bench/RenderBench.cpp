// The renderer's CPU side: culling and grouping a big scene, building meshes, building a
// screen's interface geometry. The GPU side is timed by `tuko-sandbox --bench-render`.
#include <benchmark/benchmark.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace tuko::engine;

namespace {

// Building the scene stays outside the timed loop, which holds nothing but the collecting. Camera
// and tiles do not move between passes, so each one does the same work.
void BM_CollectDraws2000Meshes(benchmark::State& state)
{
    FrameLoop loop(0);
    Scene scene(loop);
    scene.Service<RenderSettings>().screenSize = {1280, 720};
    Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.SetLocalPosition({0, 40, -40});
    cameraNode.SetLocalEulerAngles({45, 0, 0});
    Camera& camera = cameraNode.Add<Camera>();
    // One mesh and one material are shared by all 2000 tiles, which leaves the grouping with many
    // equal entries.
    auto mesh = std::make_shared<Mesh>(MeshBuilder::Hexagon(1.0f, 0.5f, 0.08f));
    auto material = std::make_shared<Material>("Tiles");
    for (int i = 0; i < 2000; ++i) {
        Node& n = scene.CreateNode("Tile");
        // 45 tiles to a row: tile 46 lands in column 1 of row 1. 2000 tiles fill 44 rows and put
        // 20 in the last, with x from -33 to 33 and z from -30 to 44.8.
        n.SetLocalPosition({static_cast<float>(i % 45) * 1.5f - 33.0f, 0.0f, static_cast<float>(i / 45) * 1.7f - 30.0f});
        n.Add<MeshRenderer>(mesh, material);
    }
    CameraDrawList list;
    for (auto _ : state) {
        CollectDraws(scene.Service<RenderRegistry>(), camera, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    state.counters["visible"] = static_cast<double>(list.opaque.size());
}
BENCHMARK(BM_CollectDraws2000Meshes)->Unit(benchmark::kMicrosecond);

// The mesh is created and destroyed inside the pass, so allocating and freeing its arrays count
// towards the time.
void BM_BuildBeveledHexagon(benchmark::State& state)
{
    for (auto _ : state) {
        Mesh m = MeshBuilder::Hexagon(1.0f, 0.5f, 0.08f);
        benchmark::DoNotOptimize(m.positions.data());
    }
}
BENCHMARK(BM_BuildBeveledHexagon)->Unit(benchmark::kMicrosecond);

void BM_CanvasDrawList50Labels(benchmark::State& state)
{
    FrameLoop loop(0);
    Scene scene(loop);
    scene.Service<RenderSettings>().screenSize = {1080, 1920};
    Node& canvasNode = scene.CreateNode("Canvas");
    auto& canvas = canvasNode.Add<Canvas>();
    for (int i = 0; i < 50; ++i) {
        Node& panel = scene.CreateNode("Panel", &canvasNode);
        auto& rect = panel.Add<RectTransform>();
        rect.sizeDelta = {400, 60};
        // Panels are placed from -750 to 720 in steps of 30, half their height of 60, so
        // neighbours overlap.
        rect.SetAnchoredPosition({0, static_cast<float>(i) * 30.0f - 750.0f});
        panel.Add<Image>().type = ImageType::Rounded;
        Node& text = scene.CreateNode("Text", &panel);
        text.Add<RectTransform>().Stretch();
        text.Add<Label>().SetText("Level <b>" + std::to_string(i) + "</b> of the <color=#ffff00>windy</color> cliffs");
    }
    UiDrawList list;
    // An untimed first build takes the cost of anything that is set up on first use, such as text
    // layout, out of the measurement.
    canvas.BuildDrawList(list);
    for (auto _ : state) {
        // Emptied before each build, so that the list holds the quads of a single pass when the
        // counter is read after the loop.
        list.Clear();
        canvas.BuildDrawList(list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    // Four vertices make one quad.
    state.counters["quads"] = static_cast<double>(list.vertices.size() / 4);
}
BENCHMARK(BM_CanvasDrawList50Labels)->Unit(benchmark::kMicrosecond);

}  // namespace
