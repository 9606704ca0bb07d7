#pragma once

#include <memory>
#include <vector>

namespace tuko {

struct ThemeData;
namespace engine {
class Material;
class Mesh;
class Node;
}  // namespace engine

// The look of one world's hub: its theme, the marker and path materials per tile state, and
// the highlight placed on unlocked tiles (its shared material fades through "Opacity1").
struct LevelHubSettings {
    const ThemeData* theme = nullptr;
    // An inactive node with a mesh renderer; every unlocked tile gets a copy.
    engine::Node* highlightTemplate = nullptr;
    std::shared_ptr<engine::Material> tileCompletedMaterial;
    std::shared_ptr<engine::Material> tileLockedMaterial;
    std::shared_ptr<engine::Material> tileUnlockedMaterial;
    // Indexed by difficulty rating / 2.
    std::vector<std::shared_ptr<engine::Material>> difficultyMaterials;
    std::shared_ptr<engine::Material> difficultyCompletedMaterial;
    std::shared_ptr<engine::Material> pathCompletedMaterial;
    std::shared_ptr<engine::Material> pathLockedMaterial;
    std::shared_ptr<engine::Material> pathUnlockedMaterial;
    // The world's own scenery tiles; the hub art's plain ones when empty.
    std::shared_ptr<engine::Mesh> sceneryMesh;
    std::shared_ptr<engine::Material> sceneryMaterial;

    const ThemeData* Theme() const { return theme; }
};

}  // namespace tuko
