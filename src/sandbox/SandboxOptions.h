#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/IPlatform.h"

namespace tuko::sandbox {

// What tuko-sandbox was asked to do: open one test scene, or time the render benchmark.
struct SandboxOptions {
    bool headless = false;
    bool help = false;
    std::string screenshot;          // PNG path
    int frames = 60;                 // for --screenshot and --headless
    bool framesGiven = false;
    bool benchRender = false;
    std::optional<engine::SafeAreaInsets> safeArea;
    std::string sandbox;             // the test scene's name; empty with --bench-render
    std::string fontFile;
    std::optional<glm::ivec2> windowSize;
};

// False with a one-line reason for anything it does not understand.
bool ParseOptions(const std::vector<std::string>& args, SandboxOptions& out, std::string& error);
std::string UsageText();

}  // namespace tuko::sandbox
