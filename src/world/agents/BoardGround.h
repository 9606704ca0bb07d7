#pragma once

#include "world/agents/WorldAgentGround.h"

namespace tuko {

// The ground of the board on screen: the registered GameInterface's rings and objects. With
// no board, there is nowhere to go: no cells at all.
class BoardGround final : public WorldAgentGround {
public:
    glm::vec3 CoordinatesToPosition(HexCoordinates c) const override;
    glm::vec3 TileOffset() const override;
    void GetOuterEdgeCoordinates(std::vector<HexCoordinates>& cells) const override;
    void GetRingCoordinates(std::vector<HexCoordinates>& cells) const override;
    bool HasStaticObject(HexCoordinates c) const override;
};

}  // namespace tuko
