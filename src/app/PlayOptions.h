#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/data/LevelOptions.h"
#include "engine/platform/IPlatform.h"
#include "puzzle/LevelParameters.h"

namespace tuko::app {

// The game: by default on the title, or by a deep link through the real screens to another
// screen or straight into a catalogue level (--level ID) or a generated one (--seed TEXT --width
// W --height H --layout TEXT ...), played by hand or by following hints (--autoplay, every
// catalogue level with --all).
struct PlayOptions {
    bool help = false;
    bool version = false;
    std::optional<int> levelId;
    // The screen to start on, always set once parsed: "title" (a plain start), "world-select",
    // "level-select" with a world, "settings", "story:GROUP", or "game", "pause" and "victory"
    // over a level (any level flags, or the first level not yet completed).
    std::string open;
    std::optional<int> worldId;
    LevelOptions level;
    std::optional<LevelParameters> generated;  // from the level flags, once checked
    std::string theme;
    bool autoplay = false;
    // With --autoplay: the whole game from the title on, through its screens (--until: stop
    // once that level is solved).
    bool campaign = false;
    std::optional<int> untilLevel;
    int slowFrames = 0;  // with --campaign: list this many of the slowest logic frames at the end
    bool all = false;
    bool headless = false;
    std::string screenshot;
    int frames = 0;  // 0: until the level is done (or, for a screenshot, once the board stands)
    std::optional<glm::ivec2> windowSize;
    std::optional<engine::SafeAreaInsets> safeArea;
    std::string fontFile;
    // Where the preference file lives; empty: the player's data folder.
    std::string dataDir;
    // Print how long the first frame took to reach the screen, from the start of the program.
    bool timeFirstFrame = false;
};

// False with a one-line reason for anything it cannot use.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error);
std::string PlayUsageText();

}  // namespace tuko::app
