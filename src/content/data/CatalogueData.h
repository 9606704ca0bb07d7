#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "puzzle/LevelData.h"
#include "puzzle/LevelSettingsByDifficulty.h"

namespace tuko {

// One end of a hub path: the entry tile, the exit tile, or a level tile named by its level id.
struct HubTileRef {
    enum class Kind { Entry, Exit, Level };
    Kind kind = Kind::Entry;
    std::int32_t levelId = 0;

    friend bool operator==(const HubTileRef&, const HubTileRef&) = default;
};

struct HubPathData {
    HubTileRef from;
    HubTileRef to;
};

// Where the tiles of a world's island hub stand. Level cells run parallel to the world's levels.
struct HubLayoutData {
    HexCoordinates entry;
    HexCoordinates exit;
    std::vector<HexCoordinates> levelCells;
    std::vector<HexCoordinates> scenery;
    std::vector<HubPathData> paths;
};

struct WorldData {
    std::int32_t id = 0;
    std::string name;
    std::string theme;
    // 0 when no world follows.
    std::int32_t nextWorld = 0;
    std::string story;
    std::vector<std::string> allowedRewards;
    std::vector<std::string> allowedDecorations;
    HubLayoutData hub;
    // Shared so that the level hub, the level manager and the tools hold the same assets.
    std::vector<std::shared_ptr<const LevelData>> levels;
    std::string file;
};

// A decoration a theme may scatter on tiles: a model name the content builds, how many empty
// sides it covers and how likely it is drawn.
struct DecorationDefinition {
    std::string id;
    std::string model;
    std::int32_t size = 1;
    float weight = 1.0f;
};

struct RewardDefinition {
    std::string id;
    // ThemeRewardType's member name: ExtraDecorations, WorldObjects, WorldAgents, ParticleSystem.
    std::int32_t type = 0;
    std::vector<DecorationDefinition> decorations;
    std::vector<std::string> objects;
    std::vector<std::string> agents;
    std::string particles;
};

struct ThemeDefinition {
    std::string id;
    std::string nameId;
    float noDecorationWeight = 50.0f;
    std::vector<DecorationDefinition> decorations;
    std::vector<RewardDefinition> rewards;

    const DecorationDefinition* FindDecoration(const std::string& decorationId) const;
    const RewardDefinition* FindReward(const std::string& rewardId) const;
};

// The overview island: one tile per world (in the order of the worlds, left to right) and the
// paths between worlds, named by world id.
struct WorldHubData {
    std::vector<HexCoordinates> worldCells;
    std::vector<std::pair<std::int32_t, std::int32_t>> paths;
};

// Everything authored in data/: the tutorial level, the worlds in play order, the themes and
// the difficulty presets of the level tool.
struct GameCatalogue {
    std::string defaultTheme;
    std::shared_ptr<const LevelData> tutorialLevel;
    std::vector<WorldData> worlds;
    WorldHubData worldHub;
    std::vector<ThemeDefinition> themes;
    LevelSettingsByDifficulty presets;

    const WorldData* FindWorld(std::int32_t worldId) const;
    const ThemeDefinition* FindTheme(const std::string& themeId) const;
    // Null when no level has the id; worldIndex is -1 for the tutorial level.
    const LevelData* FindLevel(std::int32_t levelId, int* worldIndex = nullptr, int* levelIndex = nullptr) const;
    const LevelSettingsByDifficulty::Entry& Preset(int index) const;
};

}  // namespace tuko
