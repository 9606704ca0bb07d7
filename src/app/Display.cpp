/*
 * Picks the platform and renderer of a run, then ties them to the frame loop. The headless pair
 * needs no window; otherwise the SDL window is created before the GL renderer, and a failure of
 * either ends the call before anything is hooked. The hooks hold references into the Display and
 * the scene, so both must live as long as the loop runs frames.
 */
#include "app/Display.h"

#include <cstdio>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace tuko::app {

using namespace tuko::engine;

bool OpenDisplay(bool headless, glm::ivec2 headlessSize, const WindowOptions& windowOptions,
                 const std::optional<SafeAreaInsets>& safeArea, FrameLoop& loop, Scene& scene, Display& display)
{
    std::string error;
    if (headless) {
        display.platform = std::make_unique<HeadlessPlatform>(headlessSize);
        display.renderer = std::make_unique<NullRenderer>();
    } else {
        auto sdl = SdlPlatform::Create(windowOptions, error);
        if (!sdl) {
            std::fprintf(stderr, "tuko: %s (no display? try --headless)\n", error.c_str());
            return false;
        }
        // Taken before the move, which leaves sdl null.
        display.window = sdl.get();
        display.platform = std::move(sdl);
        display.renderer = CreateGlRenderer(error);
        if (!display.renderer) {
            std::fprintf(stderr, "tuko: %s\n", error.c_str());
            return false;
        }
    }
    IPlatform& platform = *display.platform;
    IRenderer& renderer = *display.renderer;
    platform.Attach(loop);
    if (safeArea) {
        platform.SetSafeAreaInsets(*safeArea);
    }
    RenderSettings& settings = scene.Service<RenderSettings>();
    loop.AddHook(FramePhase::Input, [&platform, &settings](float) {
        platform.PumpEvents();
        settings.screenSize = platform.ScreenSize();
    });
    loop.AddHook(FramePhase::Render, [&renderer, &scene](float) { renderer.Render(scene); });
    // Set once here as well, so that code running before the first input phase already reads the
    // real size.
    settings.screenSize = platform.ScreenSize();
    return true;
}

}  // namespace tuko::app
