#pragma once

#include <utility>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "progression/hubs/HubArt.h"
#include "progression/hubs/LevelHubSettings.h"
#include "progression/hubs/WorldHubSettings.h"

namespace tuko {

class LevelHub;
class WorldHub;
struct LevelData;
struct ThemeData;
struct WorldRecord;
namespace engine {
class Node;
}

// Where a world's hub tiles stand on its island, in hex cells.
struct LevelHubLayout {
    static constexpr int EntryEnd = -1;
    static constexpr int ExitEnd = -2;

    HexCoordinates entry;
    HexCoordinates exit;
    std::vector<std::pair<const LevelData*, HexCoordinates>> levels;  // in level order
    std::vector<HexCoordinates> scenery;
    // Path ends: EntryEnd, ExitEnd or an index into levels.
    std::vector<std::pair<int, int>> paths;
};

struct WorldHubLayout {
    std::vector<std::pair<const WorldRecord*, HexCoordinates>> worlds;  // left to right
    std::vector<std::pair<int, int>> paths;                             // indices into worlds
};

// The hub look for one theme from the art's materials.
LevelHubSettings MakeLevelHubSettings(const HubArt& art, const ThemeData* theme);
WorldHubSettings MakeWorldHubSettings(const HubArt& art);

// Builds a hub's scene objects under parent, the hub's own component last, so every tile,
// path and reference is in place when it is created. Art and settings must outlive the hub.
LevelHub& BuildLevelHub(engine::Node& parent, const WorldRecord& world, const LevelHubLayout& layout, const HubArt& art,
                        const LevelHubSettings& settings);
WorldHub& BuildWorldHub(engine::Node& parent, const WorldHubLayout& layout, const HubArt& art, const WorldHubSettings& settings);

// A hub cell's position on its island.
glm::vec3 HubCellPosition(HexCoordinates cell, const HubArt& art);

}  // namespace tuko
