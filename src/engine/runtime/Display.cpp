/*
 * Builds the platform and renderer of a run, headless or as an SDL window with a GL renderer, and
 * hooks them into the frame loop. The input hook pumps events and then copies the screen size into
 * the scene's render settings. The render hook draws the scene, which must outlive it, while the
 * drawing flag is on.
 */
#include "engine/runtime/Display.h"

#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

bool Display::SaveScreenshot(const std::string& path) const
{
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size;
    // A failed read stops here, before any file is written.
    return renderer->ReadPixels(pixels, size) && WritePng(path, pixels, size);
}

std::optional<Display> OpenDisplay(bool headless, glm::ivec2 headlessSize, const WindowOptions& windowOptions,
                                   const std::optional<SafeAreaInsets>& safeArea, FrameLoop& loop, Scene& scene,
                                   std::string& error)
{
    Display display;
    if (headless) {
        display.platform = std::make_unique<HeadlessPlatform>(headlessSize);
        display.renderer = std::make_unique<NullRenderer>();
    } else {
        auto sdl = SdlPlatform::Create(windowOptions, error);
        if (!sdl) {
            error += " (no display? try --headless)";
            return std::nullopt;
        }
        // Taken before the move empties sdl; platform stays the owner.
        display.window = sdl.get();
        display.platform = std::move(sdl);
        display.renderer = CreateGlRenderer(error);
        if (!display.renderer) {
            return std::nullopt;
        }
    }
    // The hooks capture the heap objects, not display, which is moved into the returned optional
    // while their addresses stay the same.
    IPlatform& platform = *display.platform;
    IRenderer& renderer = *display.renderer;
    platform.Attach(loop);
    if (safeArea) {
        platform.SetSafeAreaInsets(*safeArea);
    }
    RenderSettings& settings = scene.Service<RenderSettings>();
    display.hooks.push_back(loop.AddHook(FramePhase::Input, [&platform, &settings](float) {
        platform.PumpEvents();
        settings.screenSize = platform.ScreenSize();
    }));
    display.hooks.push_back(loop.AddHook(FramePhase::Render, [&renderer, &scene, drawing = display.drawing.get()](float) {
        if (*drawing) {
            renderer.Render(scene);
        }
    }));
    // Gives the settings a real size before the input hook has first run.
    settings.screenSize = platform.ScreenSize();
    return display;
}

}  // namespace tuko::engine
