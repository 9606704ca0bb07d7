#pragma once

#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Renderer.h"

namespace tuko::engine {
class FrameLoop;
class Scene;
}  // namespace tuko::engine

namespace tuko::app {

// The window (or its headless twin) and the renderer of one run.
struct Display {
    std::unique_ptr<engine::IPlatform> platform;
    engine::SdlPlatform* window = nullptr;  // null when headless
    std::unique_ptr<engine::IRenderer> renderer;
};

// Opens the display and hooks it into the loop: events are read in the input phase, the scene
// is drawn in the render phase. On failure prints one line and returns false.
bool OpenDisplay(bool headless, glm::ivec2 headlessSize, const engine::WindowOptions& windowOptions,
                 const std::optional<engine::SafeAreaInsets>& safeArea, engine::FrameLoop& loop, engine::Scene& scene,
                 Display& display);

}  // namespace tuko::app
