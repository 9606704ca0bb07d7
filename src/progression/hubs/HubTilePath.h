#pragma once

#include <memory>

#include "ui/SpatialTransitionable.h"

namespace tuko {

class HubTile;
namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// A drawn line between two hub tiles (a flat ribbon on the ground); its look follows the
// states of its ends.
class HubTilePath : public SpatialTransitionable {
public:
    HubTilePath(const SpatialTransitionableSettings* settings, HubTile* tile1, HubTile* tile2)
        : SpatialTransitionable(settings), tile1(tile1), tile2(tile2)
    {
    }

    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    engine::MeshRenderer* lineRenderer = nullptr;
    HubTile* tile1 = nullptr;
    HubTile* tile2 = nullptr;

    HubTile* Tile1() const { return tile1; }
    HubTile* Tile2() const { return tile2; }
    // The other end, or nullptr for a tile this path does not touch.
    HubTile* Other(const HubTile& end) const;
    void SetMaterial(std::shared_ptr<engine::Material> material);
    const engine::Material* Material() const;
};

}  // namespace tuko
