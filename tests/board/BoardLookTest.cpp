// Where a board's rewards come from, and a frozen picture of one level's seeded look.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "progression/CatalogueWorlds.h"
#include "progression/LevelManager.h"
#include "progression/themes/ThemeRewardData.h"

namespace tuko::test {
namespace {

class SeededLook : public BoardFixture {
protected:
    // A level manager over the shipped worlds, its current world the one at worldIndex.
    void StartLevelManager(std::size_t worldIndex, bool withRewards = true)
    {
        AllowedRewardsLookup rewards;
        if (withRewards) {
            rewards = [this](std::int32_t worldId) { return _library->AllowedRewards(worldId); };
        }
        _worlds = MakeWorldCatalogue(Catalogue(), rewards);
        auto& levels = _scene->CreateNode("Level Manager").Add<LevelManager>(*_worlds);
        levels.SpawnWorld(*_worlds->Worlds()[worldIndex]);
    }
    const WorldData& World(std::size_t index) const { return Catalogue().worlds[index]; }

    std::unique_ptr<WorldCatalogue> _worlds;
};

// Every drawn reward is one the world allows.
bool AllAllowedIn(const GameInterface& board, const AllowedRewardsData& allowed)
{
    for (const ThemeRewardData* reward : board.ActiveRewards()) {
        if (std::find(allowed.Entries().begin(), allowed.Entries().end(), reward) == allowed.Entries().end()) {
            return false;
        }
    }
    return true;
}

TEST_F(SeededLook, RewardsComeFromTheLevelManagersCurrentWorld)
{
    ASSERT_GE(Catalogue().worlds.size(), 3u);
    struct Case {
        const char* name;
        int managerWorld;      // -1: no level manager
        bool linked;           // the worlds know their rewards
        std::size_t stageWorld;  // the rewards handed to the stage, read only without a manager
        int expectedWorld;     // -1: no rewards at all
    };
    const Case cases[] = {
        {"no level manager: the stage's rewards", -1, true, 1, 1},
        {"the manager's first world, whatever the stage was given", 0, true, 1, 0},
        {"the world the manager spawned last", 2, true, 0, 2},
        {"a current world without rewards draws none", 2, false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        _library = std::make_unique<ThemeLibrary>(*_scene, Catalogue());
        const WorldData& stageWorld = World(c.stageWorld);
        _stage = std::make_unique<BoardStage>(*_scene, *_library->Theme(stageWorld.theme), _library->AllowedRewards(stageWorld.id));
        if (c.managerWorld >= 0) {
            StartLevelManager(static_cast<std::size_t>(c.managerWorld), c.linked);
        }
        Step();
        Prepare(World(0).levels[5]->GetParameters());
        StartAndShow();
        if (c.expectedWorld < 0) {
            EXPECT_TRUE(Board().ActiveRewards().empty());
            continue;
        }
        const AllowedRewardsData* allowed = _library->AllowedRewards(World(static_cast<std::size_t>(c.expectedWorld)).id);
        ASSERT_NE(allowed, nullptr);
        EXPECT_EQ(Board().ActiveRewards().size(), std::min<std::size_t>(3, allowed->Entries().size()));
        EXPECT_TRUE(AllAllowedIn(Board(), *allowed));
    }
}

std::string Hex(std::uint64_t value)
{
    char buffer[20];
    std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
    return buffer;
}

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char ch : text) {
        hash = (hash ^ ch) * 1099511628211ull;
    }
    return hash;
}

// Rewards, looks, decorations with their sides and turns, ring heights and world-object cells
// of one catalogue level all come from the level's seed, in a fixed order. A change of that
// order changes every later draw, and players would find their levels redecorated. If a change
// is meant (new art, a new draw), check the printed look and take the new hash from the failure.
TEST_F(SeededLook, ACatalogueLevelKeepsItsSeededLook)
{
    const WorldData& world = World(0);
    _library = std::make_unique<ThemeLibrary>(*_scene, Catalogue());
    _stage = std::make_unique<BoardStage>(*_scene, *_library->Theme(world.theme));
    StartLevelManager(0);
    Step();
    Prepare(world.levels[5]->GetParameters());
    StartAndShow();
    const std::string look = BoardLook(Board());
    ASSERT_NE(look.find("reward "), std::string::npos);
    ASSERT_NE(look.find("object "), std::string::npos);
    EXPECT_EQ(Hex(Fnv1a(look)), "bc0d9b6278fd486c") << "level " << world.levels[5]->Id() << " now looks like this:\n" << look;
}

}  // namespace
}  // namespace tuko::test
