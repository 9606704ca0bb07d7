/*
 * Holds a layout, a look and a story per world id, stored by AddWorld, and turns them into a hub
 * when a world is spawned. Build works on a copy of the stored layout, so one entry can serve many
 * spawns. Spawn passes the result on to the instance, whose hub and node become null for an
 * unknown world.
 */
#include "progression/hubs/LevelHubFactory.h"

#include <algorithm>

#include "progression/LevelManager.h"
#include "progression/hubs/LevelHub.h"

namespace tuko {

LevelHubSettings& LevelHubFactory::AddWorld(std::int32_t worldId, LevelHubLayout layout, const ThemeData* theme, std::string story)
{
    Entry& entry = _worlds[worldId];
    entry = Entry{std::move(layout), MakeLevelHubSettings(_art, theme), std::move(story)};
    return entry.settings;
}

LevelHub* LevelHubFactory::Build(const WorldRecord& world, engine::Node& parent) const
{
    const auto entry = _worlds.find(world.Id);
    if (entry == _worlds.end()) {
        return nullptr;
    }
    LevelHubLayout layout = entry->second.layout;
    // The shorter list decides: 12 cells against 10 levels leave 10, which keeps the indexing
    // below within both.
    layout.levels.resize(std::min(layout.levels.size(), world.Levels.size()));
    for (std::size_t i = 0; i < layout.levels.size(); ++i) {
        layout.levels[i].first = &world.Levels[i];
    }
    LevelHub& hub = BuildLevelHub(parent, world, layout, _art, entry->second.settings);
    hub.story = entry->second.story;
    if (onBuilt) {
        onBuilt(hub);
    }
    return &hub;
}

void LevelHubFactory::Spawn(WorldInstance& instance, engine::Node* holder) const
{
    if (!holder || !instance.World) {
        return;
    }
    instance.Hub = Build(*instance.World, *holder);
    instance.HubNode = instance.Hub ? &instance.Hub->GetNode() : nullptr;
}

}  // namespace tuko
