#pragma once

#include <memory>

namespace tuko {

namespace engine {
class Material;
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
};

}  // namespace tuko
