#pragma once

#include <filesystem>

namespace tuko {

// Where the authored data is read from: $TUKO_CONTENT_DIR when set; else share/tuko beside the
// running program's bin folder (an installed game, wherever its prefix was moved); else the
// source tree's data/ this build was made from. Never the working folder, so the game and its
// tools start from anywhere.
std::filesystem::path DefaultDataDirectory();

// The same choice for a program at `program`, with `contentDir` the value of $TUKO_CONTENT_DIR
// (null or empty when unset) and `builtFolder` the source tree's data/.
std::filesystem::path DataDirectoryFor(const std::filesystem::path& program, const char* contentDir,
                                       const std::filesystem::path& builtFolder);

}  // namespace tuko
