/*
 * Measures how long frames take in a fixed heavy scene and prints a summary to standard output.
 * The scene is built first, then RunFrames gets two callbacks: one turns the camera before a frame
 * is presented, the other reads the clock afterwards. Both work on local variables captured by
 * reference, which the report reads once the run has ended. Times come from a steady clock, so
 * changes to the system time do not disturb them.
 */
#include "sandbox/RenderBench.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "sandbox/DemoScene.h"

namespace tuko::sandbox {

using namespace tuko::engine;

namespace {

using WallClock = std::chrono::steady_clock;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int RunRenderBench(Display& display, FrameLoop& loop, Scene& scene, WallClock::time_point start)
{
    // With vsync on, the times would show the display's refresh rate and not the cost of drawing.
    display.window->SetVsync(false);
    DemoWorld world = BuildDemoWorld(scene, {0.0f, 0.0f, 0.0f}, 62.0f, 50.0f, 20.0f);
    world.camera->farClip = 400.0f;
    RenderSettings& settings = scene.Service<RenderSettings>();
    settings.shadowDistance = 90.0f;
    const int triangles = BuildBenchField(scene, 2000);

    constexpr int kWarmup = 20;
    constexpr int kMeasured = 300;
    std::vector<double> frames;
    int reused = 0;
    double firstFrame = 0.0;
    WallClock::time_point frameStart = WallClock::now();
    FrameRun run;
    run.fixedStep = true;
    // 320 frames in all; the first 20 are drawn but left out of the figures.
    run.frames = kWarmup + kMeasured;
    // Slowly turning, so culling and shadows see a moving view.
    run.beforePresent = [&world](int frame) {
        // Frames count from 1, so the first one keeps the yaw of 20 the world was built with, and
        // frame 320 reaches 115.7.
        world.cameraRig->SetLocalEulerAngles({0.0f, 20.0f + static_cast<float>(frame - 1) * 0.3f, 0.0f});
        return true;
    };
    run.afterPresent = [&](int frame) {
        const WallClock::time_point now = WallClock::now();
        // Counts from `start`, so loading and building the scene are included.
        if (frame == 1) {
            firstFrame = Ms(now - start);
        }
        if (frame > kWarmup) {
            frames.push_back(Ms(now - frameStart));
            reused += display.renderer->Stats().shadowMapsReused;
        }
        // Set in warm-up frames too, so frame 21, the first measured, is timed from the end of
        // frame 20.
        frameStart = now;
    };
    RunFrames(loop, display, run);
    // A run that ends during warm-up has measured nothing, and the indexing below needs at least
    // one entry.
    if (frames.empty()) {
        return 0;
    }

    std::sort(frames.begin(), frames.end());
    const RenderStats& stats = display.renderer->Stats();
    const glm::ivec2 size = display.platform->ScreenSize();
    std::printf("bench-render: %d meshes, %d triangles, %dx%d, shadows %s\n",
                static_cast<int>(scene.Service<RenderRegistry>().renderers.items.size()), triangles, size.x, size.y,
                settings.shadowsEnabled ? "on" : "off");
    // The mesh and draw call figures are those of the last frame, while the shadow count covers
    // all measured ones: 280 reused out of 300 means 20 redrawn.
    std::printf("bench-render: drawn %d meshes (%lld triangles) in %d draw calls; shadow map redrawn in %zu of %zu frames\n",
                stats.meshesDrawn, static_cast<long long>(stats.triangles), stats.drawCalls,
                frames.size() - static_cast<std::size_t>(reused), frames.size());
    // Relies on the sort above: with 300 frames these are entries 150 and 285.
    std::printf("bench-render: frame median %.2f ms, 95th percentile %.2f ms over %zu frames\n", frames[frames.size() / 2],
                frames[std::min(frames.size() - 1, frames.size() * 95 / 100)], frames.size());
    std::printf("bench-render: first frame presented %.1f ms after start\n", firstFrame);
    return 0;
}

}  // namespace tuko::sandbox
