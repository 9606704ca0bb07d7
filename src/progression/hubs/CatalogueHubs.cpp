/*
 * Turns stored hub data into the layouts the hub builders take. Tiles keep the data's order, so a
 * path end can be given as an index into the tile list, and a path is kept only when both its ends
 * are found.
 */
#include "progression/hubs/CatalogueHubs.h"

#include "progression/WorldCatalogue.h"

namespace tuko {
namespace {

// Must differ from EntryEnd, ExitEnd and every level index, as all of them come back through the
// same int.
constexpr int Missing = -100;

}  // namespace

LevelHubLayout HubLayoutOf(const WorldData& world)
{
    LevelHubLayout layout;
    layout.entry = world.hub.entry;
    layout.exit = world.hub.exit;
    layout.scenery = world.hub.scenery;
    for (const HexCoordinates& cell : world.hub.levelCells) {
        // The level stays null here; BuildLevelHub takes that and names the tile Level 0.
        layout.levels.emplace_back(nullptr, cell);
    }
    auto end = [&world](const HubTileRef& ref) {
        switch (ref.kind) {
        case HubTileRef::Kind::Entry:
            return LevelHubLayout::EntryEnd;
        case HubTileRef::Kind::Exit:
            return LevelHubLayout::ExitEnd;
        case HubTileRef::Kind::Level:
            break;
        }
        // Stops at the shorter list: with 5 levels and 4 cells the fifth level has no tile, so its
        // paths are dropped.
        for (std::size_t i = 0; i < world.levels.size() && i < world.hub.levelCells.size(); ++i) {
            if (world.levels[i]->Id() == ref.levelId) {
                return static_cast<int>(i);
            }
        }
        return Missing;
    };
    for (const HubPathData& path : world.hub.paths) {
        const int from = end(path.from);
        const int to = end(path.to);
        if (from != Missing && to != Missing) {
            layout.paths.emplace_back(from, to);
        }
    }
    return layout;
}

WorldHubLayout WorldHubLayoutOf(const WorldHubData& hub, const std::vector<const WorldRecord*>& worlds)
{
    WorldHubLayout layout;
    for (std::size_t i = 0; i < worlds.size() && i < hub.worldCells.size(); ++i) {
        layout.worlds.emplace_back(worlds[i], hub.worldCells[i]);
    }
    auto indexOf = [&layout](std::int32_t id) {
        for (std::size_t i = 0; i < layout.worlds.size(); ++i) {
            // Reads through the pointer, so worlds must hold no null when there are paths.
            if (layout.worlds[i].first->Id == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    for (const auto& [from, to] : hub.paths) {
        if (indexOf(from) >= 0 && indexOf(to) >= 0) {
            layout.paths.emplace_back(indexOf(from), indexOf(to));
        }
    }
    return layout;
}

}  // namespace tuko
