#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace tuko {

namespace engine {
class Material;
class Mesh;
class Node;
}  // namespace engine

// The look of the world hub's tiles and paths per state, and the highlight of unlocked worlds.
struct WorldHubSettings {
    engine::Node* highlightTemplate = nullptr;
    std::shared_ptr<engine::Material> tileCompletedMaterial;
    std::shared_ptr<engine::Material> tileLockedMaterial;
    std::shared_ptr<engine::Material> tileUnlockedMaterial;
    std::shared_ptr<engine::Material> pathCompletedMaterial;
    std::shared_ptr<engine::Material> pathLockedMaterial;
    std::shared_ptr<engine::Material> pathUnlockedMaterial;
    // Each world's island in miniature, by world id, drawn in place of a plain tile with
    // islandMaterial (their colours are in the vertices). A world without one gets the tile.
    std::map<std::int32_t, std::shared_ptr<engine::Mesh>> islands;
    std::shared_ptr<engine::Material> islandMaterial;
};

}  // namespace tuko
