#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Subscription.h"
#include "engine/platform/IPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/IRenderer.h"

namespace tuko::engine {

class FrameLoop;
class Scene;

// The window (or its headless twin) and the renderer of one run.
struct Display {
    std::unique_ptr<IPlatform> platform;
    SdlPlatform* window = nullptr;  // null when headless
    std::unique_ptr<IRenderer> renderer;

    // The last drawn frame as a PNG; false when it cannot be read back or written.
    bool SaveScreenshot(const std::string& path) const;
    // Frames are drawn while this is on (the default). A scripted run that keeps only its last
    // picture turns it off until shortly before, so the software renderer does not draw every
    // frame of the way there.
    void SetDrawing(bool on) { *drawing = on; }
    std::unique_ptr<bool> drawing = std::make_unique<bool>(true);  // where the render hook looks

    std::vector<Subscription> hooks;  // last: removed from the loop before the rest goes
};

// Opens the display and hooks it into the loop: events are read in the input phase, the scene
// is drawn in the render phase. Null with a one-line reason on failure.
std::optional<Display> OpenDisplay(bool headless, glm::ivec2 headlessSize, const WindowOptions& windowOptions,
                                   const std::optional<SafeAreaInsets>& safeArea, FrameLoop& loop, Scene& scene,
                                   std::string& error);

}  // namespace tuko::engine
