// tuko-sandbox: the test scenes and the render benchmark, apart from the game. Options are
// listed by --help.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <malloc.h>

#include "engine/audio/AudioSystem.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"
#include "engine/scene/Scene.h"
#include "engine/text/TextEngine.h"
#include "sandbox/RenderBench.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxOptions.h"

using namespace tuko;
using namespace tuko::engine;

int main(int argc, char** argv)
{
    // Taken before any other work, so that the benchmark, which receives it, can count the
    // start-up too.
    const auto start = std::chrono::steady_clock::now();
    // The software rasterizer allocates and frees big vertex buffers every draw; keeping that
    // memory instead of handing it back to the system saves page faults on every frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    // Free memory at the heap's end is returned only beyond 256 MiB, and each growth asks for 16
    // MiB extra, so repeated draws seldom reach the system.
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    sandbox::SandboxOptions options;
    std::string error;
    if (!sandbox::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tuko-sandbox: %s (see tuko-sandbox --help)\n", error.c_str());
        // Bad options end with 2, a display or screenshot that fails with 1.
        return 2;
    }
    if (options.help) {
        std::fputs(sandbox::UsageText().c_str(), stdout);
        return 0;
    }

    // Declared before the scene, which refers to it, and therefore destroyed after it.
    FrameLoop loop;
    Scene scene(loop);
    // Scripted runs make no sound.
    scene.Service<AudioSettings>().silent = options.headless || !options.screenshot.empty();

    WindowOptions windowOptions;
    if (options.benchRender) {
        // The benchmark always asks for the same fixed window, whatever size was given, so its
        // runs can be compared.
        windowOptions.size = glm::ivec2(1280, 720);
        windowOptions.fitToDesktop = false;
        windowOptions.resizable = false;
    } else if (options.windowSize) {
        windowOptions.size = *options.windowSize;
        windowOptions.fitToDesktop = false;
    }
    // A screenshot run need not wait for the display between frames.
    windowOptions.vsync = options.screenshot.empty();
    std::optional<Display> display = OpenDisplay(options.headless, options.windowSize.value_or(glm::ivec2(540, 960)),
                                                 windowOptions, options.safeArea, loop, scene, error);
    if (!display) {
        std::fprintf(stderr, "tuko-sandbox: %s\n", error.c_str());
        return 1;
    }
    if (!options.fontFile.empty()) {
        // Set before the sandbox is built and creates its labels.
        scene.Service<TextEngine>().SetFontFile(options.fontFile);
    }
    PointerDispatcher& dispatcher = scene.Service<PointerDispatcher>();
    // The subscription is never read, but it has to live as long as the run for pointer events to
    // arrive.
    const auto pointerToDispatcher = display->platform->Pointer.Subscribe([&dispatcher](const PointerEvent& e) { dispatcher.Process(e); });
    if (options.benchRender) {
        return sandbox::RunRenderBench(*display, loop, scene, start);
    }

    sandbox::SandboxContext context{scene, loop, *display->platform, {}};
    sandbox::SandboxRegistry::Instance().Find(options.sandbox)->build(context);

    int exitCode = 0;
    FrameRun run;
    // Equal steps make frame n show the same moment on every machine.
    run.fixedStep = options.headless || !options.screenshot.empty();
    run.frames = options.headless ? options.frames : 0;
    if (!options.screenshot.empty()) {
        // With options.frames at 60, frames numbered below 60 pass; number 60 is saved and answers
        // false.
        run.beforePresent = [&](int frame) {
            if (frame < options.frames) {
                return true;
            }
            if (!display->SaveScreenshot(options.screenshot)) {
                std::fprintf(stderr, "tuko-sandbox: could not save the screenshot to %s\n", options.screenshot.c_str());
                // A failed save still answers false; the code is returned after RunFrames.
                exitCode = 1;
            }
            return false;
        };
    }
    RunFrames(loop, *display, run);
    return exitCode;
}
