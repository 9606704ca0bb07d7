/*
 * Tests a level's numbers against its board without generating it, and returns the first problem
 * as a short key with a message, or an empty result. Later checks build on earlier ones: the
 * layout must be long enough before it is read, and the waterways kept decide which cells may be
 * hidden. The route check looks at one waterway at a time, so passing it does not prove that all
 * of them fit together.
 */
#include "puzzle/LevelParametersCheck.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/RandomSource.h"
#include "puzzle/BoardLayout.h"

namespace tuko {

LevelParametersProblem CheckLevelParameters(const LevelParameters& p)
{
    // Width and Height are one less than the cell counts: 4 by 3 needs 5 * 4 = 20 characters.
    // Negatives are tested separately because -3 by -3 would give a harmless-looking 4.
    const auto needed = static_cast<std::int64_t>(p.Width + 1) * static_cast<std::int64_t>(p.Height + 1);
    if (p.Width < 0 || p.Height < 0 || static_cast<std::int64_t>(p.Layout.size()) < needed) {
        return {"layout", std::to_string(p.Layout.size()) + " characters, but a " + std::to_string(p.Width + 1) + "x" +
                              std::to_string(p.Height + 1) + " board needs " + std::to_string(needed)};
    }
    const BoardLayout layout(p);
    std::vector<HexCoordinates> cells;
    layout.GetCoordinates(cells);
    if (cells.empty()) {
        return {"layout", "the layout has no tiles (every cell is 0)"};
    }
    std::vector<HexPathConstraint> constraints;
    layout.GetPathConstraints(constraints);
    // The waterways the generator keeps: the surplus ones go with the level's first draws.
    RandomSource rng(StringSeedHash(std::string_view(p.Seed)));
    // Going from 5 waterways to 3 draws Next(5), then Next(4); another order of draws would drop
    // different ones. The lower bound of 0 ends the loop on an empty list when PathCount is
    // negative.
    while (static_cast<std::int32_t>(constraints.size()) > std::max(p.PathCount, 0)) {
        constraints.erase(constraints.begin() + rng.Next(static_cast<std::int32_t>(constraints.size())));
    }

    // Hide candidates as the generator sees them: interior cells that no kept waterway ends on.
    const auto onBoard = [&](HexCoordinates c) { return std::find(cells.begin(), cells.end(), c) != cells.end(); };
    std::int64_t candidates = 0;
    for (const HexCoordinates& c : cells) {
        bool interior = true;
        for (const auto& d : HexCoordinates::Directions) {
            interior = interior && onBoard(c + d);
        }
        for (const auto& k : constraints) {
            interior = interior && c != k.Start && c != k.Goal;
        }
        candidates += interior ? 1 : 0;
    }
    if (p.HiddenTileCount > candidates) {
        return {"hidden", std::to_string(p.HiddenTileCount) + " tiles to hide, but the board has only " + std::to_string(candidates) +
                              " interior cells that may be hidden"};
    }

    // A route of n steps runs over n + 1 different tiles, and none can be shorter than the
    // distance between its ends.
    const std::int64_t tiles = static_cast<std::int64_t>(cells.size()) - std::max(p.HiddenTileCount, 0);
    for (const HexPathConstraint& k : constraints) {
        const std::int64_t steps = static_cast<std::int64_t>(k.Length) + p.ExtraPathLength;
        const std::int64_t shortest = HexCoordinates::Distance(k.Start, k.Goal);
        if (steps + 1 > tiles || steps < shortest) {
            // The larger value is used as the upper end so the range never reads backwards: with a
            // distance of 6 and 5 tiles it says 6 to 6, not 6 to 4.
            return {"extra", "waterway " + std::to_string(k.Value) + " would have to run " + std::to_string(steps) +
                                 " steps, but on this board it can run " + std::to_string(shortest) + " to " +
                                 std::to_string(std::max(shortest, tiles - 1))};
        }
    }
    return {};
}

}  // namespace tuko
