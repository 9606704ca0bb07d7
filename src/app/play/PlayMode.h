#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace tuko::app::play {

// The game: by default from where the player left off, or straight into a catalogue level
// (--level ID) or a generated one (--seed TEXT --width W --height H --layout TEXT ...), played by
// hand or by following hints (--autoplay, every catalogue level with --all).
struct PlayOptions {
    std::optional<int> levelId;
    std::optional<std::string> seed;
    int width = 0;
    int height = 0;
    std::string layout;
    int paths = 3;  // as an authored level: every waterway of the layout
    int extraLength = 0;
    int locked = 0;
    int hidden = 0;
    std::string theme;
    bool autoplay = false;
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

// False with a one-line reason for anything it cannot use. `handled` stays false for the other
// modes (--sandbox, --bench-render, --help), which main runs itself.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, bool& handled, std::string& error);
std::string PlayUsageText();

// Runs the game's main loop for the play options; the process exit status.
int RunPlay(const PlayOptions& options);

// What main calls first: true unless the arguments asked for another mode, with the exit status in exitCode.
bool RunIfRequested(int argc, char** argv, int& exitCode);

}  // namespace tuko::app::play
