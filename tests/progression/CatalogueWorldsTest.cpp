/*
 * Loads the catalogue from the source data directory, turns it into world records and checks that
 * the counts, the chain of worlds and the tutorial level come through intact.
 */
#include <gtest/gtest.h>

#include "content/data/CatalogueLoader.h"
#include "progression/CatalogueWorlds.h"

namespace tuko {
namespace {

TEST(CatalogueWorlds, ShippedDataLoadsAndFeedsTheProgressRules)
{
    // Success is asserted before the catalogue pointer is dereferenced, and a failure prints the
    // loader's report.
    const CatalogueLoadResult result = LoadCatalogue(TUKO_SOURCE_DATA_DIR);
    ASSERT_TRUE(result.Ok()) << result.Report();
    const auto worlds = MakeWorldCatalogue(*result.catalogue);
    // Asserted, not just expected, because the loop indexes five worlds.
    ASSERT_EQ(worlds->Worlds().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const WorldRecord& world = *worlds->Worlds()[i];
        EXPECT_EQ(world.Levels.size(), 12u);
        // Each world opens the next; the last one, Ruvo's island, opens nothing.
        EXPECT_EQ(world.NextWorld, i + 1 < 5 ? worlds->Worlds()[i + 1] : nullptr);
    }
    EXPECT_EQ(result.catalogue->worlds.back().theme, "F");
    EXPECT_EQ(worlds->TutorialLevel().Id(), result.catalogue->tutorialLevel->Id());
    EXPECT_EQ(result.catalogue->worldHub.worldCells.size(), 5u);
}

}  // namespace
}  // namespace tuko
