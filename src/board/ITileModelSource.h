#pragma once

#include <cstdint>
#include <vector>

#include "board/TilePathVariant.h"
#include "board/TileVariant.h"

namespace tuko {

class GameTileDecoration;
class GameTilePathVariant;
class GameTileVariant;
class RandomSource;

// Where a tile takes its models from while it builds: the board's pools.
class ITileModelSource {
public:
    virtual ~ITileModelSource() = default;
    virtual GameTileVariant* GetGameTileVariantInstance(TileVariant variant) = 0;
    virtual GameTilePathVariant* GetGameTilePathVariantInstance(TilePathVariant variant) = 0;
    // Decorations for a run of `size` neighbouring empty sides; their sizes never add up to more.
    virtual std::vector<GameTileDecoration*> GetGameTileDecorations(std::int32_t size, RandomSource& rng) = 0;
};

}  // namespace tuko
