#pragma once

#include <glm/vec4.hpp>

namespace tuko {

class ControlsScreen;
namespace engine {
class Node;
}

// The corner buttons over every screen: back top-left, settings and pause sharing the top-right
// corner (pause only ever shows over the game, settings never does). safeInsets (left, right,
// top, bottom, in canvas units of a 540 x 960 layout) keep them clear of notches.
ControlsScreen& BuildControlsScreen(engine::Node& screensRoot, const glm::vec4& safeInsets = glm::vec4(0.0f));

// Shared by the screens laid out for a 540 x 960 portrait phone.
namespace layout {
inline constexpr float Margin = 20.0f;
inline constexpr float CornerButton = 88.0f;
inline constexpr float PlayButton = 112.0f;
}  // namespace layout

}  // namespace tuko
