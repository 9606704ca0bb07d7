#pragma once

#include <string_view>

namespace tuko::AudioEventIds {

inline constexpr std::string_view ButtonsAppear = "ButtonsAppear";  // a full screen starts showing
inline constexpr std::string_view PopupAppear = "PopupAppear";      // a popup starts showing
inline constexpr std::string_view ButtonPress = "ButtonPress";
inline constexpr std::string_view TogglePress = "TogglePress";
inline constexpr std::string_view TileSelect = "TileSelect";
inline constexpr std::string_view TileDeselect = "TileDeselect";
inline constexpr std::string_view TileUnable = "TileUnable";  // a tile that cannot be picked
inline constexpr std::string_view TileSwap = "TileSwap";
inline constexpr std::string_view PuzzleSolved = "PuzzleSolved";

inline constexpr std::string_view All[] = {
    ButtonsAppear, PopupAppear, ButtonPress, TogglePress, TileSelect, TileDeselect, TileUnable, TileSwap, PuzzleSolved,
};

}  // namespace tuko::AudioEventIds
