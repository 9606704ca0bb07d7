#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "puzzle/LevelParameters.h"

namespace tuko::tools {

// What generating one level showed.
struct LevelCheck {
    bool routed = false;
    int waterways = 0;
    // Fewest swaps that put every tile where it belongs (equal patterns are interchangeable).
    int swapsNeeded = 0;
    int lockedTiles = 0;
    double milliseconds = 0.0;
    std::uint64_t iterations = 0;
    std::vector<std::string> failures;

    bool Ok() const { return failures.empty(); }
};

struct CheckLimits {
    std::uint64_t maxSteps = 2'000'000;
    // 0 reports the time without judging it (timing is not judged inside the test run).
    double maxMilliseconds = 50.0;
};

// Generates a level exactly as the game does (scrambled start included) and checks that it
// can be played: it routes within the step limit, its start is not solved, a hint exists and it
// needs at least two swaps. With tutorial set, also that the tutorial's lesson can run: two
// hinted swaps solve it, with two tiles locked after the first.
LevelCheck CheckLevel(const LevelParameters& parameters, const CheckLimits& limits, bool tutorial);

// Fewest swaps from the current arrangement of a board to its solved pattern. Cells list the
// current pattern and the wanted pattern of every movable tile.
int MinimumSwaps(const std::vector<std::pair<std::int32_t, std::int32_t>>& currentAndWanted);

// "levels", "validate", "suggest" and "generate --level ID".
bool IsLevelCommand(const std::vector<std::string>& args);
// Exit code: 0 when all is well, 1 when a check failed, 2 on bad usage or data.
int RunLevelCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tuko::tools
