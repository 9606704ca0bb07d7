#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "content/data/LevelOptions.h"
#include "engine/platform/IPlatform.h"
#include "puzzle/LevelParameters.h"

namespace tuko::app {

// The game: by default from where the player left off, or straight into a catalogue level
// (--level ID) or a generated one (--seed TEXT --width W --height H --layout TEXT ...), played by
// hand or by following hints (--autoplay, every catalogue level with --all).
struct PlayOptions {
    bool help = false;
    bool version = false;
    std::optional<int> levelId;
    // Start on a screen instead of a board: "title" (a plain start), "world-select", or
    // "level-select" with a world.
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
    bool all = false;
    bool headless = false;
    std::string screenshot;
    int frames = 0;  // 0: until the level is done (or, for a screenshot, once the board stands)
    std::optional<glm::ivec2> windowSize;
    std::optional<engine::SafeAreaInsets> safeArea;
    std::string fontFile;
    // Where the preference file lives; empty: the player's data folder.
    std::string dataDir;
};

// False with a one-line reason for anything it cannot use.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& error);
std::string PlayUsageText();

}  // namespace tuko::app
