#pragma once

namespace tuko {

class ControlsScreen;
class ScreenKit;
namespace engine {
class Node;
}

// The corner buttons over every screen: back top-left, settings and pause sharing the top-right
// corner (pause only ever shows over the game, settings never does), inside the safe area.
ControlsScreen& BuildControlsScreen(ScreenKit& kit, engine::Node& screensRoot);

// Shared by the screens laid out for a 540 x 960 portrait phone.
namespace layout {
inline constexpr float Margin = 20.0f;
inline constexpr float CornerButton = 88.0f;
inline constexpr float PlayButton = 112.0f;
}  // namespace layout

}  // namespace tuko
