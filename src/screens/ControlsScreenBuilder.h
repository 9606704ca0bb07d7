#pragma once

namespace tuko {

class ControlsScreen;
class ScreenKit;
namespace engine {
class Node;
}

// The buttons over every screen, inside the safe area: back top-left and settings top-right
// (neither shows over the game), pause at the bottom centre (only ever over the game, clear of
// the characters' windows in the top corners).
ControlsScreen& BuildControlsScreen(ScreenKit& kit, engine::Node& screensRoot);

// Shared by the screens laid out for a 540 x 960 portrait phone.
namespace layout {
inline constexpr float Margin = 20.0f;
inline constexpr float CornerButton = 88.0f;
inline constexpr float PlayButton = 112.0f;
}  // namespace layout

}  // namespace tuko
