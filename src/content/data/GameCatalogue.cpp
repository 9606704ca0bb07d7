// Lookups into the loaded catalogue and its themes.

#include "content/data/CatalogueData.h"

namespace tuko {

// The pointer goes into the theme's own vector, so it lasts only until that vector changes or the
// theme goes away.
const DecorationDefinition* ThemeDefinition::FindDecoration(const std::string& decorationId) const
{
    for (const DecorationDefinition& d : decorations) {
        if (d.id == decorationId) {
            return &d;
        }
    }
    return nullptr;
}

const RewardDefinition* ThemeDefinition::FindReward(const std::string& rewardId) const
{
    for (const RewardDefinition& r : rewards) {
        if (r.id == rewardId) {
            return &r;
        }
    }
    return nullptr;
}

// Returns the first match, which is the sole one in a loaded catalogue because CrossCheck rejects
// repeated nonzero ids.
const WorldData* GameCatalogue::FindWorld(std::int32_t worldId) const
{
    for (const WorldData& world : worlds) {
        if (world.id == worldId) {
            return &world;
        }
    }
    return nullptr;
}

const ThemeDefinition* GameCatalogue::FindTheme(const std::string& themeId) const
{
    for (const ThemeDefinition& theme : themes) {
        if (theme.id == themeId) {
            return &theme;
        }
    }
    return nullptr;
}

// Either output pointer may be null, and neither target is written when nothing is found, so
// callers must test the result before using the indices.
const LevelData* GameCatalogue::FindLevel(std::int32_t levelId, int* worldIndex, int* levelIndex) const
{
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        for (std::size_t l = 0; l < worlds[w].levels.size(); ++l) {
            if (worlds[w].levels[l]->Id() == levelId) {
                if (worldIndex) {
                    *worldIndex = static_cast<int>(w);
                }
                if (levelIndex) {
                    *levelIndex = static_cast<int>(l);
                }
                return worlds[w].levels[l].get();
            }
        }
    }
    // The tutorial is outside the worlds vector, so it reports -1 as its world and 0 as its level.
    if (tutorialLevel && tutorialLevel->Id() == levelId) {
        if (worldIndex) {
            *worldIndex = -1;
        }
        if (levelIndex) {
            *levelIndex = 0;
        }
        return tutorialLevel.get();
    }
    return nullptr;
}

// The index counts from 0 while the names count from 1: index 2 gives difficulty3. An index
// outside 0..5, negative ones included, falls to difficulty6.
const LevelSettingsByDifficulty::Entry& GameCatalogue::Preset(int index) const
{
    switch (index) {
    case 0: return presets.difficulty1;
    case 1: return presets.difficulty2;
    case 2: return presets.difficulty3;
    case 3: return presets.difficulty4;
    case 4: return presets.difficulty5;
    default: return presets.difficulty6;
    }
}

}  // namespace tuko
