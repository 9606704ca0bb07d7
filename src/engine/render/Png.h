#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace tuko::engine {

// Writes RGBA rows (top first) as a PNG; false with a logged reason on failure.
bool WritePng(const std::string& path, const std::vector<std::uint8_t>& rgba, glm::ivec2 size);

}  // namespace tuko::engine
