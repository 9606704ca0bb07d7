#pragma once

#include "engine/platform/IPlatform.h"

namespace tuko::engine {

// What the page around the browser build tells the game.

// The page's safe area (notches, rounded corners, home bars) in drawable pixels, from the
// browser's safe-area insets; zero where the browser has none.
SafeAreaInsets BrowserSafeArea();

}  // namespace tuko::engine
