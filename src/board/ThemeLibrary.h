#pragma once

#include <future>
#include <span>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/data/CatalogueData.h"
#include "content/models/ThemeModels.h"
#include "progression/themes/AllowedRewardsData.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeRewardData.h"

namespace tuko {

class GameTileDecoration;
class WorldStaticObject;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// Every theme of the catalogue made real: model templates (kept under one inactive holder for the
// board's pools to copy), decorations with their weights, the rewards, and each world's allowed
// lists. A theme's looks are made at once; its models and templates when it is first wanted
// (see ThemeData::Prepare), and they go again once no board uses them (KeepOnly): they are
// megabytes, and a board uses one theme or two.
class ThemeLibrary final : public ThemeMaker {
public:
    ThemeLibrary(engine::Scene& scene, const GameCatalogue& catalogue);
    ThemeLibrary(const ThemeLibrary&) = delete;
    ThemeLibrary& operator=(const ThemeLibrary&) = delete;
    ~ThemeLibrary();

    const ThemeData* Theme(const std::string& themeId) const;
    const ThemeData* DefaultTheme() const { return Theme(_defaultTheme); }
    const ThemeRewardData* Reward(const std::string& themeId, const std::string& rewardId) const;
    // Null for a world id the catalogue does not have.
    const AllowedRewardsData* AllowedRewards(std::int32_t worldId) const;
    const AllowedThemeDecorationsData* AllowedDecorations(std::int32_t worldId) const;
    // Makes the theme's models first if they are not made yet.
    const models::ThemeModelSet* Models(const std::string& themeId) const;

    // The parent of every template; inactive, so templates never draw or update themselves.
    engine::Node& Holder() const { return *_holder; }

    void Prepare(const ThemeData& theme) override;
    void Complete(const ThemeData& theme) override;
    void KeepOnly(std::span<const ThemeData* const> themes) override;

private:
    struct ThemeEntry {
        ThemeDefinition definition;
        models::ThemeMaterials materials;
        std::future<std::unique_ptr<models::ThemeModelSet>> making;  // until the models are taken
        std::unique_ptr<models::ThemeModelSet> models;
        ThemeData data;
        std::vector<std::unique_ptr<ThemeRewardData>> rewards;  // one per definition reward
        engine::Node* root = nullptr;
    };
    struct WorldDecorations {
        const ThemeData* theme = nullptr;
        std::vector<std::string> ids;
        AllowedThemeDecorationsData allowed;  // filled as the theme is completed
    };

    ThemeEntry* EntryOf(const ThemeData& theme);
    // Starts making a theme's models in the background.
    void Prepare(ThemeEntry& entry);
    // Takes the models (making them now if nobody asked ahead) and puts the templates together.
    void Complete(ThemeEntry& entry);
    // Lets go of the templates and models, and empties the lists that pointed at them.
    void Release(ThemeEntry& entry);
    void BuildTheme(ThemeEntry& entry);
    const GameTileDecoration* DecorationTemplate(ThemeEntry& entry, const DecorationDefinition& decoration);
    const WorldStaticObject* WorldObjectTemplate(ThemeEntry& entry, const std::string& model);
    engine::Node* ParticleTemplate(ThemeEntry& entry, const std::string& effect);
    engine::Node* CreatureTemplate(ThemeEntry& entry, const std::string& model);
    engine::Node* WaterwayCreatureTemplate(ThemeEntry& entry, int waterway);

    engine::Scene& _scene;
    engine::Node* _holder = nullptr;
    std::string _defaultTheme;
    std::map<std::string, ThemeEntry> _themes;
    std::map<std::int32_t, AllowedRewardsData> _allowedRewards;
    std::map<std::int32_t, WorldDecorations> _allowedDecorations;
};

}  // namespace tuko
