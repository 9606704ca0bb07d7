#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "progression/hubs/HubTileSettings.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

namespace engine {
struct AnimationClip;
class Material;
class Mesh;
class Node;
}  // namespace engine

// What a hub is drawn with. The plain look is made of simple shapes (tests, tools); the game's
// own art fills the same slots with its modelled pieces and the world's colours.
struct HubArt {
    // Hub tiles stand this far apart, in hex radii.
    float tileSpacing = 1.0f;
    float tileRadius = 0.92f;
    float tileHeight = 0.5f;
    float rewardHeight = 2.2f;  // the world item's hover over the exit tile's top
    // A world's island in miniature on the world hub: how far it reaches, how high its middle.
    float worldIslandRadius = 1.7f;
    float worldIslandHeight = 0.42f;

    std::shared_ptr<engine::Mesh> tileMesh;         // level, entry and exit tiles
    std::shared_ptr<engine::Mesh> sceneryMesh;      // the scenery tiles around them
    std::shared_ptr<engine::Mesh> markerMesh;       // the state-coloured top of a tile
    std::shared_ptr<engine::Mesh> difficultyMarkMesh;
    std::shared_ptr<engine::Mesh> lockMesh;
    std::shared_ptr<engine::Mesh> flagMesh;
    std::shared_ptr<engine::Mesh> entryMesh;        // a jetty on the entry tile
    std::shared_ptr<engine::Mesh> rewardMesh;       // the world item on the exit tile
    std::shared_ptr<engine::Mesh> cloudMesh;
    std::shared_ptr<engine::Mesh> islandMesh;       // the ground under the whole hub (optional)
    std::shared_ptr<engine::Mesh> shoalMesh;        // the state-coloured shallows around a world's island

    std::shared_ptr<engine::Material> tileMaterial;
    std::shared_ptr<engine::Material> sceneryMaterial;
    std::shared_ptr<engine::Material> islandMaterial;
    std::shared_ptr<engine::Material> difficultyMarkMaterial;
    std::shared_ptr<engine::Material> lockMaterial;
    std::shared_ptr<engine::Material> flagMaterial;
    std::shared_ptr<engine::Material> entryMaterial;
    std::shared_ptr<engine::Material> rewardMaterial;
    std::shared_ptr<engine::Material> rewardGrayscaleMaterial;
    std::shared_ptr<engine::Material> cloudMaterial;

    // Per state: the marker and the path between two tiles.
    std::shared_ptr<engine::Material> tileCompletedMaterial;
    std::shared_ptr<engine::Material> tileLockedMaterial;
    std::shared_ptr<engine::Material> tileUnlockedMaterial;
    std::shared_ptr<engine::Material> difficultyCompletedMaterial;
    std::shared_ptr<engine::Material> pathCompletedMaterial;
    std::shared_ptr<engine::Material> pathLockedMaterial;
    std::shared_ptr<engine::Material> pathUnlockedMaterial;
    float pathWidth = 0.22f;

    // The world item bobbing and turning on its exit tile (on its "Body"), looping.
    std::shared_ptr<engine::AnimationClip> rewardFloat;

    // An inactive node under the art's own holder: the glow copied onto unlocked tiles.
    engine::Node* highlightTemplate = nullptr;
    engine::Node* worldHighlightTemplate = nullptr;  // the same around a world's island

    SpatialTransitionableSettings tileShow;
    HubTileSettings tileSettings = HubTileSettings::Authored();

    // Simple shapes in plain colours; the highlight template goes under `holder`.
    static HubArt Plain(engine::Node& holder);
};

}  // namespace tuko
