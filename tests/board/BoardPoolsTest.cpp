// Every object of a board comes from a pool and goes back to it; model pools follow the theme.
#include <string>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "board/GameTilePathVariant.h"
#include "foundation/ComponentPool.h"
#include "progression/themes/WorldStaticObject.h"

namespace tuko::test {
namespace {

// Builds boards from catalogue levels, stops them and builds again, to show that pooled objects
// are reused and that pools are remade only for another theme. A board's text look and its
// created-object count are compared across two builds. Pool counts after a stop are matched
// against what the board held before it, and template addresses tell which theme a pool copies.
// Where scene nodes are examined after a stop, one frame is stepped first.
TEST_F(BoardFlow, TheSameLevelBuiltTwiceLooksTheSameAndReusesEveryPooledObject)
{
    const WorldData& world = Catalogue().worlds.front();
    MakeStage(world.theme, world.id);
    Prepare(world.levels[5]->GetParameters());
    StartAndShow();
    const std::string first = BoardLook(Board());
    EXPECT_NE(first.find("reward "), std::string::npos);
    EXPECT_NE(first.find("(Clone)("), std::string::npos) << "some decorations were drawn";
    const std::size_t created = Board().CreatedObjectCount();

    bool stopped = false;
    Board().Stop([&stopped] { stopped = true; }, false);
    EXPECT_TRUE(stopped) << "without animation the callback runs within Stop";
    EXPECT_EQ(Board().GameTileMap().Count(), 0u);
    EXPECT_EQ(Board().DecoTileMap().Count(), 0u);
    Step();

    // There is no second Prepare, so this build must repeat the seeded draws for the level already
    // prepared. Draws that carried on from the first build would change the text.
    StartAndShow();
    EXPECT_EQ(BoardLook(Board()), first);
    EXPECT_EQ(Board().CreatedObjectCount(), created) << "the second board of a theme makes nothing new";
}

TEST_F(BoardFlow, StopReturnsEveryObjectToItsPool)
{
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate ? "animated" : "at once");
        // A fresh scene for each pass: the counts below are exact, and pools filled by the
        // previous pass would spoil them.
        TearDown();
        SetUp();
        const WorldData& world = Catalogue().worlds.front();
        MakeStage(world.theme, world.id);
        Prepare(world.levels[3]->GetParameters());
        StartAndShow();
        // Leaves one tile picked, so that Stop has a selection to drop.
        ASSERT_EQ(Press(FindTile(Selectable)), FindTile(Selectable));
        // Counted before Stop, which empties the maps.
        const std::size_t tiles = Board().GameTileMap().Count();
        const std::size_t rings = Board().DecoTileMap().Count();
        std::size_t models = 0;
        std::size_t paths = 0;
        for (const auto& [c, tile] : Board().GameTileMap()) {
            models += 1;
            // Path models are optional: a tile adds 0, 1 or 2.
            paths += (tile->Path2Instance() ? 1 : 0) + (tile->Path3Instance() ? 1 : 0);
        }
        const std::size_t objects = Board().ThemeObjects().size();
        int deselected = 0;
        const auto onTileDeselected = Board().TileDeselected.Subscribe([&deselected](GameTile*) { ++deselected; });
        int calls = 0;
        Board().Stop([&calls] { ++calls; }, animate);
        EXPECT_EQ(deselected, 1) << "the pick is dropped";
        if (animate) {
            EXPECT_EQ(calls, 0) << "waits for the last tile to hide";
            EXPECT_EQ(Board().GameTileMap().Count(), tiles);
            // At most 600 frames, ten seconds of board time, so a callback that never comes fails
            // the check below instead of hanging the test.
            for (int i = 0; i < 600 && calls == 0; ++i) {
                Step();
            }
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Board().GameTilePool()->Count(), tiles);
        EXPECT_EQ(Board().DecoTilePool()->Count(), rings);
        std::size_t pooledModels = 0;
        std::size_t pooledPaths = 0;
        for (int v = 0; v < TileVariantCount; ++v) {
            pooledModels += Board().TileVariantPool(v)->Count();
        }
        for (int v = 0; v < TilePathVariantCount; ++v) {
            pooledPaths += Board().TilePathVariantPool(v)->Count();
        }
        // Ring tiles draw one model each from the same pools as board tiles: 20 board tiles and 12
        // ring tiles must give back 32. Path models are counted from board tiles alone.
        EXPECT_EQ(pooledModels, models + rings);
        EXPECT_EQ(pooledPaths, paths);
        EXPECT_TRUE(Board().ThemeObjects().empty());
        Step();
        EXPECT_TRUE(Stage().tileHolder->GetAllInChildren<WorldStaticObject>(true).empty()) << objects << " world objects made";
        EXPECT_FALSE(Controller().IsTimerRunning());
        EXPECT_EQ(Board().ProcessPress({640.0f, 360.0f}), nullptr);
    }
}

TEST_F(BoardFlow, ATheme_ChangeRebuildsTheModelPoolsAndTheSameThemeKeepsThem)
{
    Prepare(LevelById(101));
    StartAndShow();
    ComponentPool<GameTileVariant>* before = Board().TileVariantPool(0);
    // Kept only to compare addresses; it must not be read through once the theme has changed.
    const auto* beforeTemplate = &before->Original();
    Board().Stop(nullptr, false);
    StartAndShow();
    EXPECT_EQ(Board().TileVariantPool(0), before);
    Board().Stop(nullptr, false);

    const ThemeData& other = *_library->Theme("C");
    // Set between Stop and the next start, since the pools are matched to the theme when a board
    // is built.
    Board().fallbackTheme = &other;
    StartAndShow();
    ASSERT_EQ(Board().TileVariantPoolCount(), static_cast<std::size_t>(TileVariantCount));
    // The new pools copy the other theme's models (a new pool may well reuse the old address).
    EXPECT_NE(&Board().TileVariantPool(0)->Original(), beforeTemplate);
    EXPECT_EQ(&Board().TileVariantPool(0)->Original(), other.TileVariants()[0]);
    EXPECT_EQ(Board().CurrentThemeData(), &other);
    Board().Stop(nullptr, false);

    // The first theme is no board's any more: its templates go, and come back when it is wanted.
    const ThemeData& first = *_library->Theme("B");
    Step();
    const auto madeThemes = [this] {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < _library->Holder().ChildCount(); ++i) {
            names.push_back(_library->Holder().Child(i).Name());
        }
        return names;
    };
    EXPECT_EQ(madeThemes(), std::vector<std::string>{"Theme_C"});
    // Only the templates are dropped. The theme data itself stays, so the same reference can be
    // handed back to the board below.
    EXPECT_TRUE(first._tileVariants.empty());
    Board().fallbackTheme = &first;
    StartAndShow();
    EXPECT_EQ(&Board().TileVariantPool(0)->Original(), first.TileVariants()[0]);
    Board().Stop(nullptr, false);
    Step();
    // The release works in the other direction too: theme C goes once B's board has replaced it.
    EXPECT_EQ(madeThemes(), std::vector<std::string>{"Theme_B"});
}

}  // namespace
}  // namespace tuko::test
