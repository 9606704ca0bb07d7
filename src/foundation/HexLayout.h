#pragma once

#include <glm/vec3.hpp>

#include "foundation/HexCoordinates.h"

namespace tuko {

// Where cells sit in the world: flat-topped hexagons of outer radius 1 (times the tile size)
// on the ground plane, +x east and +z north. The constants are written out rather than
// computed, so every machine puts a cell on the same bits.
struct HexLayout {
    static constexpr float ColumnStep = 1.5f;     // x between neighbouring columns
    static constexpr float Apothem = 0.8660254f;  // sqrt(3)/2: centre to the middle of a side
    static constexpr float RowStep = 1.732051f;   // sqrt(3): z between the cells of one column

    // The cell's centre in the grid's plane (world x, and world z as y).
    static Vector2 Position2D(HexCoordinates c)
    {
        const float q = static_cast<float>(c.Q);
        const float r = static_cast<float>(c.R);
        const float qy = Apothem * q;
        const float ry = RowStep * r;
        return {ColumnStep * q, qy + ry};
    }

    // The cell's centre in the world, for tiles of the given size, at height y.
    static glm::vec3 World(HexCoordinates c, float tileSize = 1.0f, float y = 0.0f)
    {
        const Vector2 p = Position2D(c);
        return {p.x * tileSize, y, p.y * tileSize};
    }
};

}  // namespace tuko
