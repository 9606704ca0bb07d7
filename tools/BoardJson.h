#pragma once

#include <string>
#include <string_view>

namespace tuko {
class Puzzle;
}

namespace tuko::tools {

// A JSON text literal; invalid UTF-8 bytes become U+FFFD so the output always parses.
std::string JsonString(std::string_view text);

// The generated board as one JSON object (seed, constraints, removed and hidden cells,
// solution, tiles in map order, solved state and hint pair).
std::string BoardJson(Puzzle& board);

}  // namespace tuko::tools
