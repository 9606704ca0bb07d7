#include <gtest/gtest.h>

#include <set>

#include "content/data/CatalogueLoader.h"
#include "progression/CatalogueWorlds.h"
#include "progression/hubs/CatalogueHubs.h"

namespace tuko {
namespace {

// On every authored hub each level, and the exit, can be reached from the entry along paths:
// a tile cut off would stay locked for ever.
TEST(CatalogueHubs, EveryAuthoredLevelAndExitIsReachableFromTheEntry)
{
    const CatalogueLoadResult loaded = LoadCatalogue(TUKO_SOURCE_DATA_DIR);
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();
    for (const WorldData& world : loaded.catalogue->worlds) {
        SCOPED_TRACE(world.name);
        const LevelHubLayout layout = HubLayoutOf(world);
        ASSERT_EQ(layout.levels.size(), world.levels.size());
        std::set<int> reached{LevelHubLayout::EntryEnd};
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [a, b] : layout.paths) {
                for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
                    if (reached.count(from) && reached.insert(to).second) {
                        grew = true;
                    }
                }
            }
        }
        for (int i = 0; i < static_cast<int>(layout.levels.size()); ++i) {
            EXPECT_TRUE(reached.count(i)) << "level " << world.levels[static_cast<std::size_t>(i)]->Id();
        }
        EXPECT_TRUE(reached.count(LevelHubLayout::ExitEnd));
    }

    // The overview joins the worlds in play order.
    const auto records = MakeWorldCatalogue(*loaded.catalogue);
    const WorldHubLayout overview = WorldHubLayoutOf(loaded.catalogue->worldHub, records->Worlds());
    EXPECT_EQ(overview.worlds.size(), loaded.catalogue->worlds.size());
    EXPECT_EQ(overview.paths.size(), overview.worlds.size() - 1);
}

}  // namespace
}  // namespace tuko
