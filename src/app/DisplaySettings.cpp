#include "app/DisplaySettings.h"

#include "engine/core/FrameLoop.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/RenderSettings.h"

namespace tuko::app {

void DisplaySettings::SetTargetFrameRate(int framesPerSecond) { _loop.SetTargetFrameRate(framesPerSecond); }
// The battery saver's cheaper picture: no shadow map and no edge smoothing pass.
void DisplaySettings::SetShadows(bool enabled)
{
    _render.shadowsEnabled = enabled;
    _render.antiAliasing = enabled;
}

ScreenSize DisplaySettings::GetScreenSize() const
{
    const glm::ivec2 size = _platform.ScreenSize();
    return {size.x, size.y};
}

void DisplaySettings::SetResolution(int width, int height, bool fullscreen, int refreshRate)
{
    _platform.SetResolution(width, height, fullscreen, refreshRate);
}

}  // namespace tuko::app
