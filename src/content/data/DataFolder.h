#pragma once

#include <filesystem>

namespace tuko {

// Where the authored data is read from: $TUKO_CONTENT_DIR when set, else the folder this build
// was made for (the source tree's data/ in a development build, the installed share folder in
// an installed one). Never the working folder, so the game and its tools start from anywhere.
std::filesystem::path DefaultDataDirectory();

}  // namespace tuko
