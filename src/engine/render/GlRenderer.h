#pragma once

#include <memory>
#include <string>

#include "engine/render/IRenderer.h"

namespace tuko::engine {

// Needs a current OpenGL 3.3 core context; null with the reason in `error` otherwise.
std::unique_ptr<IRenderer> CreateGlRenderer(std::string& error);

}  // namespace tuko::engine
