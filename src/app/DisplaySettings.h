#pragma once

#include "foundation/IDisplaySettings.h"

namespace tuko::engine {
class FrameLoop;
class IPlatform;
struct RenderSettings;
}  // namespace tuko::engine

namespace tuko::app {

// The battery saver's switches, wired to the frame loop, the renderer and the window.
class DisplaySettings final : public IDisplaySettings {
public:
    DisplaySettings(engine::FrameLoop& loop, engine::IPlatform& platform, engine::RenderSettings& render)
        : _loop(loop), _platform(platform), _render(render)
    {
    }

    void SetTargetFrameRate(int framesPerSecond) override;
    void SetShadows(bool enabled) override;
    ScreenSize GetScreenSize() const override;
    void SetResolution(int width, int height, bool fullscreen, int refreshRate) override;

private:
    engine::FrameLoop& _loop;
    engine::IPlatform& _platform;
    engine::RenderSettings& _render;
};

}  // namespace tuko::app
