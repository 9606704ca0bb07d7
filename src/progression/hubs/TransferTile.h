#pragma once

#include <memory>

#include "progression/hubs/HubTile.h"

namespace tuko {

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

// The entry and the exit of a level hub.
class TransferTile : public HubTile {
public:
    using HubTile::HubTile;

    engine::MeshRenderer* marker = nullptr;

    HubTileType Type() const override { return HubTileType::Transfer; }
    void SetMaterial(const std::shared_ptr<engine::Material>& material);
    void OnPointerClick(const engine::PointerData& data) override;
};

}  // namespace tuko
