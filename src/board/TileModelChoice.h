#pragma once

#include <array>

#include "board/TilePathVariant.h"
#include "board/TileVariant.h"
#include "puzzle/Tile.h"

namespace tuko {

// Which models show a puzzle tile and how far each is turned (degrees, clockwise from above).
struct TileModelChoice {
    TileVariant tileVariant = TileVariant::Empty;
    float tileAngle = 0.0f;
    bool hasPath2 = false;
    TilePathVariant path2Variant = TilePathVariant::Path2_Straight;
    float path2Angle = 0.0f;
    bool hasPath3 = false;
    TilePathVariant path3Variant = TilePathVariant::Path3_Straight;
    float path3Angle = 0.0f;
};

// Picks the models of a tile. goalsSet holds the board's three "end art already shown" flags and
// is updated: the first end piece of a waterway built on a board shows the end art, the second
// the start art. Ring tiles pass null (they never carry water).
TileModelChoice ChooseTileModels(const Tile& tile, int lookOffset, std::array<bool, 3>* goalsSet);

}  // namespace tuko
