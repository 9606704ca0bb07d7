// tuko: the game. Options are listed by --help.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Display.h"
#include "app/DemoScene.h"
#include "app/Sandbox.h"
#include "app/play/PlayMode.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"

using namespace tuko;
using namespace tuko::engine;

namespace {

using WallClock = std::chrono::steady_clock;

double Ms(WallClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int RunBench(const app::AppOptions& options, WallClock::time_point start, SdlPlatform& platform, IRenderer& renderer, FrameLoop& loop,
             Scene& scene)
{
    (void)options;
    platform.SetPacing(false);
    platform.SetVsync(false);
    app::DemoWorld world = app::BuildDemoWorld(scene, {0.0f, 0.0f, 0.0f}, 62.0f, 50.0f, 20.0f);
    world.camera->farClip = 400.0f;
    scene.Service<RenderSettings>().shadowDistance = 90.0f;
    const int triangles = app::BuildBenchField(scene, 2000);
    RenderSettings& settings = scene.Service<RenderSettings>();
    std::vector<double> frames;
    int reused = 0;
    double firstFrame = 0.0;
    constexpr int kWarmup = 20;
    constexpr int kMeasured = 300;
    for (int i = 0; i < kWarmup + kMeasured; ++i) {
        const auto t0 = WallClock::now();
        platform.PumpEvents();
        settings.screenSize = platform.ScreenSize();
        loop.Step(1.0f / 60.0f);
        // Slowly turning, so culling and shadows see a moving view.
        world.cameraRig->SetLocalEulerAngles({0.0f, 20.0f + static_cast<float>(i) * 0.3f, 0.0f});
        platform.Present();
        const auto t1 = WallClock::now();
        if (i == 0) {
            firstFrame = Ms(t1 - start);
        }
        if (i >= kWarmup) {
            frames.push_back(Ms(t1 - t0));
            reused += renderer.Stats().shadowMapsReused;
        }
        if (loop.QuitRequested()) {
            break;
        }
    }
    std::sort(frames.begin(), frames.end());
    const RenderStats& stats = renderer.Stats();
    const glm::ivec2 size = platform.ScreenSize();
    if (frames.empty()) {
        return 0;
    }
    std::printf("bench-render: %d meshes, %d triangles, %dx%d, shadows %s\n", static_cast<int>(scene.Service<RenderRegistry>().renderers.items.size()), triangles, size.x, size.y,
                settings.shadowsEnabled ? "on" : "off");
    std::printf("bench-render: drawn %d meshes (%lld triangles) in %d draw calls; shadow map redrawn in %zu of %zu frames\n",
                stats.meshesDrawn, static_cast<long long>(stats.triangles), stats.drawCalls, frames.size() - static_cast<std::size_t>(reused),
                frames.size());
    std::printf("bench-render: frame median %.2f ms, 95th percentile %.2f ms over %zu frames\n", frames[frames.size() / 2],
                frames[std::min(frames.size() - 1, frames.size() * 95 / 100)], frames.size());
    std::printf("bench-render: first frame presented %.1f ms after start\n", firstFrame);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const auto start = WallClock::now();
    // The game, unless a test scene, the render benchmark or the help text was asked for.
    if (int exitCode = 0; app::play::RunIfRequested(argc, argv, exitCode)) {
        return exitCode;
    }
    // The software rasterizer allocates and frees big vertex buffers every draw; keeping that
    // memory instead of handing it back to the system saves page faults on every frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    app::AppOptions options;
    std::string error;
    if (!app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuko: %s (see tuko --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText().c_str(), stdout);
        return 0;
    }

    FrameLoop loop;
    Scene scene(loop);
    // Scripted runs make no sound.
    scene.Service<AudioSettings>().silent = options.headless || !options.screenshot.empty();

    WindowOptions windowOptions;
    if (options.benchRender) {
        windowOptions.size = glm::ivec2(1280, 720);
        windowOptions.fitToDesktop = false;
        windowOptions.resizable = false;
    } else if (options.windowSize) {
        windowOptions.size = *options.windowSize;
        windowOptions.fitToDesktop = false;
    }
    windowOptions.vsync = options.screenshot.empty();
    app::Display display;
    if (!app::OpenDisplay(options.headless, options.windowSize.value_or(glm::ivec2(540, 960)), windowOptions,
                          options.safeArea, loop, scene, display)) {
        return 1;
    }
    IPlatform* platform = display.platform.get();
    SdlPlatform* window = display.window;
    IRenderer* renderer = display.renderer.get();
    if (!options.fontFile.empty()) {
        scene.Service<TextEngine>().SetFontFile(options.fontFile);
    }

    PointerDispatcher& dispatcher = scene.Service<PointerDispatcher>();
    platform->Pointer.Subscribe([&dispatcher](const PointerEvent& e) { dispatcher.Process(e); });
    if (options.benchRender) {
        return RunBench(options, start, *window, *renderer, loop, scene);
    }

    // Only --sandbox gets here with a scene to build; everything else was the game above.
    app::SandboxContext context{scene, loop, *platform};
    if (const auto* entry = app::SandboxRegistry::Instance().Find(options.sandbox)) {
        entry->build(context);
    }

    const bool fixedStep = options.headless || !options.screenshot.empty();
    if (window && fixedStep) {
        window->SetPacing(false);
    }
    double last = platform->Now();
    for (int frame = 1; !loop.QuitRequested(); ++frame) {
        float dt = 1.0f / 60.0f;
        if (!fixedStep) {
            const double now = platform->Now();
            dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
            last = now;
        }
        loop.Step(dt);
        if (!options.screenshot.empty() && frame >= options.frames) {
            std::vector<std::uint8_t> pixels;
            glm::ivec2 size;
            if (!renderer->ReadPixels(pixels, size) || !WritePng(options.screenshot, pixels, size)) {
                std::fprintf(stderr, "tuko: could not save the screenshot to %s\n", options.screenshot.c_str());
                return 1;
            }
            return 0;
        }
        platform->Present();
        if (options.headless && frame >= options.frames) {
            break;
        }
    }
    return 0;
}
