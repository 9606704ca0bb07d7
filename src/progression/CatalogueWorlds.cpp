/*
 * Builds the worlds used by the progress rules in two passes. The first copies each world with its
 * levels, and the second turns next-world ids into pointers, since a link may name a world that
 * comes later in the list.
 */
#include "progression/CatalogueWorlds.h"

#include <unordered_map>

namespace tuko {

std::unique_ptr<WorldCatalogue> MakeWorldCatalogue(const GameCatalogue& catalogue, const AllowedRewardsLookup& allowedRewards)
{
    auto worlds = std::make_unique<WorldCatalogue>();
    if (catalogue.tutorialLevel) {
        worlds->tutorialLevel = *catalogue.tutorialLevel;
    }
    std::unordered_map<std::int32_t, WorldRecord*> byId;
    std::vector<WorldRecord*> records;
    for (const WorldData& world : catalogue.worlds) {
        WorldRecord& record = worlds->AddWorld(world.id, world.name);
        for (const auto& level : world.levels) {
            record.Levels.push_back(*level);
        }
        if (allowedRewards) {
            record.AllowedRewards = allowedRewards(world.id);
        }
        // The pointer is kept while more worlds are added, so records must not move. For a
        // repeated id the first world wins.
        byId.emplace(world.id, &record);
        records.push_back(&record);
    }
    for (std::size_t i = 0; i < catalogue.worlds.size(); ++i) {
        const auto next = byId.find(catalogue.worlds[i].nextWorld);
        // An id that matches no world ends the chain with nullptr.
        records[i]->NextWorld = next == byId.end() ? nullptr : next->second;
    }
    return worlds;
}

}  // namespace tuko
