/*
 * Checks how the level manager keeps progress: completed levels, collected world items and the
 * last played level, each written as a preference. A small hand-made catalogue supplies the
 * worlds, and the store is read directly to see what was written and when. Tests that need earlier
 * progress fill the store before starting the manager, which reads it as it starts. Spawned worlds
 * are recorded by id in place of building hubs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "progression/LevelManager.h"

namespace tuko {
namespace {

LevelData Level(int id)
{
    LevelData level;
    level._id = id;
    return level;
}

// Three worlds: 1 -> 2 -> 3, plus a world 9 that nothing leads to.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the game's settings at this test's own store, so progress from one test can't
        // reach another.
        GameConfig::Use(store);
        catalogue.tutorialLevel = Level(100);
        // These pointers are kept while more worlds are added, so the catalogue's records must
        // stay where they are.
        first = &catalogue.AddWorld(1, "Reef");
        second = &catalogue.AddWorld(2, "Dunes");
        third = &catalogue.AddWorld(3, "Peaks");
        orphan = &catalogue.AddWorld(9, "Nowhere");
        first->Levels = {Level(1), Level(2)};
        second->Levels = {Level(3), Level(2)};  // 2 shared: the first world wins lookups
        third->Levels = {};
        first->NextWorld = second;
        second->NextWorld = third;
        third->NextWorld = first;  // the first world stays open whoever names it
    }

    LevelManager& Start()
    {
        // The hook is set in the callback that runs before the manager starts; set afterwards, it
        // would miss the hub spawned during creation.
        return scene.CreateNode("LevelManager").AddWith<LevelManager>(
            [this](LevelManager& m) { m.onSpawnHub = [this](const WorldInstance& w) { spawned.push_back(w.World->Id); }; },
            catalogue);
    }

    engine::PreferenceStore store;
    WorldCatalogue catalogue;
    WorldRecord* first = nullptr;
    WorldRecord* second = nullptr;
    WorldRecord* third = nullptr;
    WorldRecord* orphan = nullptr;
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    std::vector<int> spawned;
};

TEST_F(Progress, FirstStart)
{
    LevelManager& m = Start();
    EXPECT_EQ(LevelManager::Instance(), &m);
    EXPECT_EQ(ILevelProgress::Current(scene), &m);
    EXPECT_TRUE(m.CompletedLevelIds().empty());
    EXPECT_FALSE(m.HasCollectedWorldItem(*first));
    // With nothing stored, 0 and -1 stand for no world and no level, and the last played level
    // falls back to the tutorial.
    EXPECT_EQ(m.LastPlayedWorldId(), 0);
    EXPECT_EQ(m.LastPlayedLevelId(), -1);
    ASSERT_NE(m.CurrentWorld(), nullptr);
    EXPECT_EQ(m.CurrentWorld()->World, first);
    EXPECT_EQ(spawned, (std::vector<int>{1})) << "the starting hub is made at creation";
    EXPECT_EQ(m.LastPlayedLevel(), &catalogue.tutorialLevel);
    EXPECT_EQ(m.GetTutorialLevelParameters().LevelId, 100);
}

TEST_F(Progress, CompletedLevelsLoadVerbatimAndAppendOnce)
{
    // Empty pieces and the second 3 are dropped, while "x" stays although it is no number, which
    // leaves 3, 7 and x.
    store.SetString("CompletedLevels", ";;3;;7;3;x");
    LevelManager& m = Start();
    EXPECT_EQ(m.CompletedLevelIds(), (std::vector<std::string>{"3", "7", "x"}));
    EXPECT_TRUE(m.HasCompletedLevel(3));
    EXPECT_FALSE(m.HasCompletedLevel(9));

    // Changing the key behind the manager's back shows when it writes: repeating 7 leaves the text
    // alone, while adding 9 replaces it with the whole list from memory.
    store.SetString("CompletedLevels", "untouched");
    m.SetLevelCompleted(7);
    EXPECT_EQ(store.GetString("CompletedLevels", ""), "untouched") << "a repeat writes nothing";
    m.SetLevelCompleted(9);
    EXPECT_EQ(store.GetString("CompletedLevels", ""), "3;7;x;9");
    m.SetLevelCompleted(-4);
    EXPECT_EQ(store.GetString("CompletedLevels", ""), "3;7;x;9;-4");
}

TEST_F(Progress, WorldsUnlockByTheirPredecessorsItem)
{
    LevelManager& m = Start();
    EXPECT_TRUE(m.HasUnlockedWorld(*first));
    EXPECT_FALSE(m.HasUnlockedWorld(*second));
    EXPECT_FALSE(m.HasUnlockedWorld(*orphan));

    m.SetHasCollectedWorldItem(*first);  // no level of world 1 completed
    EXPECT_TRUE(m.HasUnlockedWorld(*second));
    // World 3 waits for the item of world 2, its own predecessor.
    EXPECT_FALSE(m.HasUnlockedWorld(*third));
    EXPECT_EQ(store.GetString("CollectedWorldItems", ""), "1");
    EXPECT_FALSE(m.HasCollectedFinalWorldItem());
    // World 9 has no next world, so its item counts as the final one; collecting it does not open
    // world 9 itself, since no world leads there.
    m.SetHasCollectedWorldItem(*orphan);
    EXPECT_TRUE(m.HasCollectedFinalWorldItem());
    EXPECT_FALSE(m.HasUnlockedWorld(*orphan));
}

TEST_F(Progress, LookupsAndCompletionCounts)
{
    LevelManager& m = Start();
    const LevelInfo shared = m.GetLevelInfo(2);
    EXPECT_EQ(shared.World, first);
    EXPECT_EQ(shared.WorldIndex, 0);
    EXPECT_EQ(shared.LevelIndex, 1);
    // The lookup points into the catalogue's own level, not at a copy.
    EXPECT_EQ(shared.LevelData, &first->Levels[1]);
    const LevelInfo three = m.GetLevelInfo(3);
    EXPECT_EQ(three.WorldIndex, 1);
    EXPECT_EQ(three.LevelIndex, 0);
    const LevelInfo none = m.GetLevelInfo(55);
    EXPECT_EQ(none.LevelData, nullptr);
    EXPECT_EQ(none.World, nullptr);
    EXPECT_EQ(m.FindLevel(3), &second->Levels[0]);

    // Starting at -1 tells a written 0 from a count left untouched. A world without levels counts
    // as completed.
    std::int32_t count = -1;
    EXPECT_TRUE(m.HasCompletedWorld(*third, count));
    EXPECT_EQ(count, 0);
    m.SetLevelCompleted(1);
    EXPECT_FALSE(m.HasCompletedWorld(*first, count));
    EXPECT_EQ(count, 1);
    m.SetLevelCompleted(2);
    EXPECT_TRUE(m.HasCompletedWorld(*first, count));
    EXPECT_EQ(count, 2);
}

TEST_F(Progress, LastPlayedLevelIsKeptPerCurrentWorld)
{
    LevelManager& m = Start();
    m.SpawnWorld(*second);
    m.SetLastPlayedLevel(first->Levels[0]);  // a level of world 1 while world 2 is shown
    // The key takes its number from the world on show, not from the one that owns the level.
    EXPECT_EQ(store.GetInt("LastPlayedLevel_2", -1), 1);
    EXPECT_FALSE(store.HasKey("LastPlayedLevel_1"));
    EXPECT_EQ(m.LastPlayedLevelId(), 1);
    EXPECT_EQ(m.LastPlayedWorldId(), 2);

    m.SpawnWorld(*first);
    EXPECT_EQ(m.LastPlayedLevelId(), -1) << "world 1 was never played";
    m.SpawnWorld(*second);
    EXPECT_EQ(m.LastPlayedLevelId(), 1);
    m.SpawnWorld(*second);
    EXPECT_EQ(spawned, (std::vector<int>{1, 2, 1, 2, 2})) << "the same world again gets a fresh hub";
    EXPECT_EQ(m.CurrentWorld()->World, second);
}

TEST_F(Progress, SolvedBoardsReachTheManager)
{
    LevelManager& m = Start();
    ILevelProgress::Current(scene)->SetLevelCompleted(3);
    EXPECT_TRUE(m.HasCompletedLevel(3));
    // Destroying the manager's node must also withdraw it as the scene's progress service, or
    // boards would reach a dead object.
    scene.DestroyImmediate(m.GetNode());
    EXPECT_EQ(ILevelProgress::Current(scene), nullptr);
}

}  // namespace
}  // namespace tuko
