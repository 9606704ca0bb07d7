/*
 * Answers ground queries from the current GameInterface, looked up anew on each call, so no
 * pointer to a board is kept here. Without one, positions come from the plain hex layout, the
 * offset is zero and no cell holds an object.
 */
#include "world/agents/BoardGround.h"

#include "board/GameInterface.h"

namespace tuko {

glm::vec3 BoardGround::CoordinatesToPosition(HexCoordinates c) const
{
    const GameInterface* board = GameInterface::Instance();
    if (board) {
        return board->CoordinatesToPosition(c);
    }
    const Vector3 p = HexCoordinates::CoordinatesToPosition3D(c);
    return {p.x, p.y, p.z};
}

glm::vec3 BoardGround::TileOffset() const
{
    const GameInterface* board = GameInterface::Instance();
    return board ? board->TileOffset() : glm::vec3(0.0f);
}

void BoardGround::GetOuterEdgeCoordinates(std::vector<HexCoordinates>& cells) const
{
    // Cleared before the board check, so a caller reusing its vector gets no cells left from an
    // earlier board.
    cells.clear();
    if (const GameInterface* board = GameInterface::Instance()) {
        const std::vector<HexCoordinates> outer = board->GetOuterEdgeCoordinates();
        cells.assign(outer.begin(), outer.end());
    }
}

void BoardGround::GetRingCoordinates(std::vector<HexCoordinates>& cells) const
{
    cells.clear();
    if (const GameInterface* board = GameInterface::Instance()) {
        // The order is whatever the map iterates in.
        for (const auto& [coordinates, tile] : board->DecoTileMap()) {
            cells.push_back(coordinates);
        }
    }
}

bool BoardGround::HasStaticObject(HexCoordinates c) const
{
    const GameInterface* board = GameInterface::Instance();
    return board && board->ThemeObjectMap().Contains(c);
}

}  // namespace tuko
