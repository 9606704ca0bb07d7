#pragma once
// The window and GL renderer a rendered test draws into: fixed size, no vsync, not fitted to the
// desktop, so every run draws the same picture.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"

namespace tuko::test {

struct TestWindow {
    std::unique_ptr<engine::SdlPlatform> platform;
    std::unique_ptr<engine::IRenderer> renderer;
};

// Leaves a pointer empty, with the reason in error, when no window or renderer opens.
inline TestWindow OpenTestWindow(glm::ivec2 size, std::string& error)
{
    engine::WindowOptions options;
    options.size = size;
    options.fitToDesktop = false;
    options.resizable = false;
    options.vsync = false;
    TestWindow window;
    window.platform = engine::SdlPlatform::Create(options, error);
    if (window.platform) {
        window.renderer = engine::CreateGlRenderer(error);
    }
    return window;
}

}  // namespace tuko::test
