#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "foundation/HexCoordinates.h"

namespace tuko {

// What the creatures read of the board they roam: where cells are, the rings of decoration
// hexes around the island and which of them hold a static object.
class WorldAgentGround {
public:
    virtual ~WorldAgentGround() = default;

    // Board-local centre of a cell, without the offset that centres the board.
    virtual glm::vec3 CoordinatesToPosition(HexCoordinates c) const = 0;
    virtual glm::vec3 TileOffset() const = 0;
    // The outermost ring's cells, sorted around the board.
    virtual void GetOuterEdgeCoordinates(std::vector<HexCoordinates>& cells) const = 0;
    // Every cell of every ring of decoration hexes.
    virtual void GetRingCoordinates(std::vector<HexCoordinates>& cells) const = 0;
    virtual bool HasStaticObject(HexCoordinates c) const = 0;
};

}  // namespace tuko
