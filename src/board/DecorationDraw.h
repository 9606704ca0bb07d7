#pragma once

#include <cstdint>
#include <vector>

#include "progression/themes/ThemeDecorationEntry.h"

namespace tuko {

class BoardPools;
class GameTileDecoration;
class RandomSource;
struct ThemeRewardData;

// Which decorations a run of empty tile sides gets on this board: weighted draws among the
// entries that still fit, against the theme's weight for a bare side.
class DecorationDraw {
public:
    explicit DecorationDraw(BoardPools& pools) : _pools(pools) {}

    // The entries of the pools' theme, then those of every extra-decorations reward, in reward
    // order; each gets a pool.
    void Prepare(const std::vector<const ThemeRewardData*>& rewards);
    // Decorations for a run of `size` sides; their sizes never add up to more.
    std::vector<GameTileDecoration*> Draw(std::int32_t size, RandomSource& rng);
    // One draw: either fills as many sides as the chosen decoration covers, or leaves one bare.
    bool TryDraw(RandomSource& rng, std::int32_t& size, GameTileDecoration*& decoration);

private:
    BoardPools& _pools;
    std::vector<ThemeDecorationEntry> _entries;
    // Kept between draws so a draw allocates nothing.
    std::vector<ThemeDecorationEntry> _candidates;
};

}  // namespace tuko
