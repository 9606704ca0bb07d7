#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace tuko::engine {

enum class PointerAction : std::uint8_t { Press, Move, Release, Cancel };

// One pointer sample in screen pixels: origin at the bottom-left corner, y up (the same
// space as camera screen points). Mouse is pointer 0; touches use their finger index + 1.
struct PointerEvent {
    PointerAction action = PointerAction::Move;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
};

}  // namespace tuko::engine
