/*
 * Runs a complete level hub against real progress data: tiles take their state from the store and
 * the paths between them, taps reach them through the camera, and characters and the world's item
 * follow what was played and collected. The fixture lays out a small world, and each test fills
 * the store first, then builds the hub, shows it and steps time until its transitions are over.
 * The last test goes through the factory and the manager's spawn hook instead of building the hub
 * by hand.
 */
#include <map>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "progression/hubs/HubBuilder.h"
#include "progression/hubs/HubReward.h"
#include "progression/hubs/HubTilePath.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelHubFactory.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/TransferTile.h"
#include "HubFixture.h"

namespace tuko::testing {
namespace {

using S = TileState;

// entry - 101 - 102 - 103 - exit, a branch 102 - 104, and 105 joined to nothing.
class LevelHubTest : public HubScene {
protected:
    // The base set-up comes first because the hub settings are made from the art it fills in.
    void SetUp() override
    {
        HubScene::SetUp();
        catalogue.tutorialLevel = Level(1);
        world = &catalogue.AddWorld(7, "Meadow Isle");
        world->Levels = {Level(101, 0), Level(102, 2), Level(103, 5), Level(104, 1), Level(105, 3)};
        next = &catalogue.AddWorld(8, "Reef");
        world->NextWorld = next;
        layout.entry = HexCoordinates(0, 0);
        layout.exit = HexCoordinates(4, 0);
        const HexCoordinates cells[] = {{1, 0}, {2, 0}, {3, 0}, {2, 1}, {0, 3}};
        for (std::size_t i = 0; i < world->Levels.size(); ++i) {
            // Levels and cells pair up by index. The layout holds pointers into the world's level
            // list, so that list must not grow or shrink after this.
            layout.levels.emplace_back(&world->Levels[i], cells[i]);
        }
        layout.scenery = {HexCoordinates(1, 1)};
        // Numbers are indices into the layout's levels: {1, 3} joins 102 and 104. Index 4, level
        // 105, appears in no path.
        layout.paths = {{LevelHubLayout::EntryEnd, 0}, {0, 1}, {1, 2}, {2, LevelHubLayout::ExitEnd}, {1, 3}};
        settings = MakeLevelHubSettings(art, nullptr);
    }

    LevelHub& Build()
    {
        // The manager reads its progress as it starts, so a test must have written the store
        // before it calls this.
        progress = &StartProgress();
        hub = &BuildLevelHub(scene.CreateNode("World Holder"), *world, layout, art, settings);
        return *hub;
    }
    LevelHub& ShowHub()
    {
        Build();
        // Characters are placed before the show begins, and three seconds are enough for the
        // transitions to finish.
        hub->PrepareCharacters();
        hub->Show(0);
        Run(3.0f);
        return *hub;
    }
    LevelTile& Tile(int levelId) const
    {
        for (LevelTile* tile : hub->levelTiles) {
            if (tile->LevelData()->Id() == levelId) {
                return *tile;
            }
        }
        // A reference can't stand for "not found", so an unknown id ends the test with its number.
        throw std::runtime_error("no tile for level " + std::to_string(levelId));
    }
    void Complete(std::initializer_list<int> ids)
    {
        std::string joined;
        for (int id : ids) {
            // Gives text such as "101;102;"; the manager drops the empty piece after the last
            // separator.
            joined += std::to_string(id) + ";";
        }
        GameConfig::SetString(LevelManager::CompletedLevelIdsKey, joined);
    }

    WorldRecord* world = nullptr;
    WorldRecord* next = nullptr;
    LevelHubLayout layout;
    LevelHubSettings settings;
    LevelManager* progress = nullptr;
    LevelHub* hub = nullptr;
};

TEST_F(LevelHubTest, TileStatesFollowProgressAndTheHubTutorial)
{
    struct Case {
        const char* name;
        bool tutorialDone;
        std::vector<int> completed;
        bool collected;
        // Expected state by level id; the exit is listed apart because it has no level.
        std::map<int, S> levels;
        S exit;
    };
    // A completed tile opens the tiles its paths lead to. With 103 alone completed, 102 and the
    // exit open, but 104 hangs off 102, which is merely unlocked, and stays locked. In the second
    // row the tutorial is still open, so neither the completions nor the collected item count.
    const std::vector<Case> cases = {
        {"new game: only the entry's neighbour opens", false, {}, false,
         {{101, S::Unlocked}, {102, S::Locked}, {103, S::Locked}, {104, S::Locked}, {105, S::Locked}}, S::Locked},
        {"during the tutorial completions neither show nor open tiles", false, {101, 102, 103}, true,
         {{101, S::Unlocked}, {102, S::Locked}, {103, S::Locked}, {104, S::Locked}, {105, S::Locked}}, S::Locked},
        {"after the tutorial a completed level opens its neighbours", true, {101, 102}, false,
         {{101, S::Completed}, {102, S::Completed}, {103, S::Unlocked}, {104, S::Unlocked}, {105, S::Locked}}, S::Locked},
        {"a level joined to the exit opens it with others left", true, {103}, false,
         {{101, S::Unlocked}, {102, S::Unlocked}, {103, S::Completed}, {104, S::Locked}, {105, S::Locked}}, S::Unlocked},
        {"a tile without paths stays locked even when completed elsewhere", true, {101, 102, 103, 104}, true,
         {{101, S::Completed}, {102, S::Completed}, {103, S::Completed}, {104, S::Completed}, {105, S::Locked}}, S::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wipes what the previous row stored, including the tutorial flag.
        store.DeleteAll();
        if (c.tutorialDone) {
            CompleteHubTutorial();
        }
        std::string completed;
        for (int id : c.completed) {
            completed += std::to_string(id) + ";";
        }
        GameConfig::SetString(LevelManager::CompletedLevelIdsKey, completed);
        // "7" is the id of the fixture's world; an empty text means nothing collected.
        GameConfig::SetString(LevelManager::CollectedWorldItemKey, c.collected ? "7" : "");
        ShowHub();
        for (const auto& [id, state] : c.levels) {
            EXPECT_EQ(Tile(id).GetTileState(), state) << "level " << id;
        }
        // The entry counts as completed in every row, which is why 101 is open from the start.
        EXPECT_EQ(hub->enterTile->GetTileState(), S::Completed);
        EXPECT_EQ(hub->exitTile->GetTileState(), c.exit);
        // Hub and manager both go before the next row, which starts its own pair from a fresh
        // store.
        scene.DestroyImmediate(hub->GetNode());
        scene.DestroyImmediate(progress->GetNode());
    }
}

TEST_F(LevelHubTest, StatesReadWithoutColourAndPathsTakeTheLookOfTheirEnds)
{
    CompleteHubTutorial();
    Complete({101});
    ShowHub();
    // 101 completed, 102 unlocked (difficulty 2), 103 locked.
    auto lit = [](const LevelTile& tile) {
        std::vector<bool> marks;
        for (const auto* mark : tile.difficultyIndicators) {
            marks.push_back(mark->Enabled());
        }
        return marks;
    };
    // A difficulty of 2 lights three of the six marks, one more than the rating. Level 103 has
    // rating 5 but is locked, so none are lit.
    EXPECT_EQ(lit(Tile(102)), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(lit(Tile(103)), (std::vector<bool>(6, false)));
    EXPECT_TRUE(Tile(103).lockIcon->Enabled());
    EXPECT_FALSE(Tile(102).lockIcon->Enabled());
    EXPECT_TRUE(Tile(101).completedFlag->Enabled());
    EXPECT_FALSE(Tile(102).completedFlag->Enabled());
    EXPECT_EQ(Tile(101).difficultyIndicators[0]->SharedMaterial(), art.difficultyCompletedMaterial);
    EXPECT_EQ(Tile(102).difficultyIndicators[0]->SharedMaterial(), art.difficultyMarkMaterial);
    EXPECT_EQ(Tile(102).marker->SharedMaterial(), art.tileUnlockedMaterial);

    // Highlights stand on the unlocked tiles only and fade in once the hub is shown.
    ASSERT_EQ(hub->HighlightInstances().size(), 1u);
    EXPECT_EQ(hub->HighlightInstances()[0]->Parent(), &Tile(102).GetNode());
    EXPECT_EQ(hub->HighlightInstances()[0]->Name(), "TileHighlight(Clone)");
    // Read from the template's shared material, where a single opacity value serves the highlight
    // copies too.
    EXPECT_FLOAT_EQ(art.highlightTemplate->Get<engine::MeshRenderer>()->SharedMaterial()->GetFloat(engine::ShaderIds::Opacity), 1.0f);

    // Paths and the item are laid out where the tiles stand once shown, not where they wait.
    for (const HubTilePath* path : hub->paths) {
        EXPECT_NEAR(path->GetNode().LocalPosition().y, art.tileHeight + 0.03f, 1e-4f) << path->GetNode().Name();
    }
    EXPECT_GT(hub->reward->LocalPosition().y, art.tileHeight);

    std::map<std::pair<const HubTile*, const HubTile*>, const engine::Material*> looks;
    for (const HubTilePath* path : hub->paths) {
        // Keyed by both ends in path order, so the lookups below must name the tiles in the order
        // the layout gives them. A pair that isn't found yields null and fails the comparison.
        looks[{path->Tile1(), path->Tile2()}] = path->Material();
    }
    // The path shows the less advanced of its two ends: completed with completed looks completed,
    // completed with unlocked looks unlocked, unlocked with locked looks locked.
    EXPECT_EQ((looks[{hub->enterTile, &Tile(101)}]), art.pathCompletedMaterial.get());
    EXPECT_EQ((looks[{&Tile(101), &Tile(102)}]), art.pathUnlockedMaterial.get());
    EXPECT_EQ((looks[{&Tile(102), &Tile(103)}]), art.pathLockedMaterial.get());

    // Hidden, nothing is left behind.
    hub->Hide(0);
    Run(3.0f);
    EXPECT_EQ(hub->State(), TransitionState::HideFinish);
    EXPECT_TRUE(hub->HighlightInstances().empty());
    // Looks under the tile itself, since an empty list alone wouldn't prove that the node is gone.
    EXPECT_EQ(Tile(102).GetNode().Find("TileHighlight(Clone)"), nullptr);
}

TEST_F(LevelHubTest, TapsOnRealTilesStartLevelsShakeOrCollectTheItemOnce)
{
    CompleteHubTutorial();
    // Completing 103 alone gives one tile of each kind to tap: 103 completed, 102 and the exit
    // unlocked, 104 locked.
    Complete({103});
    ShowHub();
    std::vector<int> selected;
    const auto onLevelSelected = hub->LevelSelected.Subscribe([&](const LevelData& level) { selected.push_back(level.Id()); });
    int collected = 0;
    const auto onItemCollected = hub->ItemCollected.Subscribe([&] { ++collected; });
    std::string storyShown;
    hub->story = "EndOfWorld1";
    hub->showStory = [&](const std::string& story) { storyShown = story; };

    // Noted before the tap: after 0.1 seconds the tile must be away from this spot, and after
    // another 0.5 back on it.
    const glm::vec3 lockedAt = Tile(104).GetNode().LocalPosition();
    Tap(Tile(104).GetNode());
    Run(0.1f);
    EXPECT_NE(Tile(104).GetNode().LocalPosition(), lockedAt) << "a locked tile shakes";
    Run(0.5f);
    EXPECT_NEAR(glm::distance(Tile(104).GetNode().LocalPosition(), lockedAt), 0.0f, 1e-4f) << "and comes back";

    Tap(Tile(103).GetNode());  // completed: played again
    Tap(Tile(102).GetNode());  // unlocked
    // The earlier tap on locked 104 must not appear, and the others arrive in the order tapped.
    EXPECT_EQ(selected, (std::vector<int>{103, 102}));

    Tap(hub->exitTile->GetNode());
    // No frame passes between the two taps, so the guard against collecting twice has to hold from
    // the first one on.
    Tap(hub->exitTile->GetNode());
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(GameConfig::GetString(LevelManager::CollectedWorldItemKey, ""), "7");
    EXPECT_TRUE(progress->HasUnlockedWorld(*next));
    // The story and the move to world 8 are checked once the collection has had time to play out.
    Run(2.6f);
    EXPECT_EQ(storyShown, "EndOfWorld1");
    EXPECT_EQ(progress->LastPlayedWorldId(), 8);

    // Collecting again writes nothing new.
    progress->SetHasCollectedWorldItem(*world);
    EXPECT_EQ(GameConfig::GetString(LevelManager::CollectedWorldItemKey, ""), "7");

    // Leaving after the collection turns the exit completed.
    hub->Hide(0);
    EXPECT_EQ(hub->exitTile->GetTileState(), S::Completed);
}

TEST_F(LevelHubTest, AHiddenHubTakesNoTaps)
{
    CompleteHubTutorial();
    Build();
    int selected = 0;
    const auto onLevelSelected = hub->LevelSelected.Subscribe([&](const LevelData&) { ++selected; });
    hub->PrepareCharacters();
    hub->Show(0);
    Run(3.0f);
    hub->Hide(0);
    Run(3.0f);
    // Level 101 is unlocked and would start if the hub were up, so a count of 0 can only come from
    // the hub being hidden.
    Tap(Tile(101).GetNode());
    EXPECT_EQ(selected, 0);
}

TEST_F(LevelHubTest, CharactersStandWhereTheProgressPutsThem)
{
    // Characters drop in from above; the tiles they stand on grow from small as they show.
    SpatialTransitionableSettings drop;
    drop.movementEnabled = true;
    drop.movement = {0.0f, 2.0f, 0.0f};
    FakeCharacter tuko(scene, "Tuko", drop);
    FakeCharacter ruvo(scene, "Ruvo", drop);
    engine::Node* ruvoHome = &scene.CreateNode("Ruvo Home");
    // One row per starting situation: what the store says, then where each character must stand
    // and whether the hub shows him.
    struct Case {
        const char* name;
        bool tutorialDone;
        bool collected;
        int lastPlayed;
        const char* tukoOn;  // node name, "" for where he stood
        bool ruvoOnExit;
        bool shownByHub;
        // Share of the way from entry to exit: 103 at 4.5 of 6 gives 0.75, the exit gives 1.
        float scroller;
    };
    // Entry x 0, 103 at x 4.5, exit at x 6.
    const Case cases[] = {
        {"new game: Tuko at the entry, Ruvo at the exit, neither shown by the hub", false, false, -1, "Entry", true, false, 0.0f},
        {"last played level: Tuko on it and the view starts there", true, false, 103, "Level 103", true, true, 0.75f},
        {"finished world: Tuko celebrates on the exit, no Ruvo", true, true, -1, "Exit", false, true, 1.0f},
        {"finished world with a last played level: the view starts on it", true, true, 103, "Exit", false, true, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.DeleteAll();
        if (c.tutorialDone) {
            CompleteHubTutorial();
        }
        GameConfig::SetString(LevelManager::CollectedWorldItemKey, c.collected ? "7" : "");
        // The suffix 7 is the world's id; -1 is the value the manager also reports when nothing
        // was played.
        GameConfig::SetInt("LastPlayedLevel_7", c.lastPlayed);
        tuko.calls.clear();
        ruvo.calls.clear();
        tuko.node->SetParent(nullptr);
        ruvo.node->SetParent(ruvoHome);
        Build();
        // Makes world 7 the current one, because the last played level is looked up for the world
        // on show. No hook is set, so no second hub appears.
        progress->SpawnWorld(*world);
        hub->tuko = &tuko;
        hub->ruvo = &ruvo;
        // Must follow the two assignments above, as it places whichever characters the hub has
        // been given.
        hub->PrepareCharacters();
        EXPECT_EQ(tuko.node->Parent()->Name(), c.tukoOn);
        EXPECT_EQ(ruvo.node->Parent() == &hub->exitTile->GetNode(), c.ruvoOnExit);
        EXPECT_TRUE(tuko.Told(c.collected ? "Bool Celebrate true" : "Bool Celebrate false"));
        EXPECT_FLOAT_EQ(hub->ScrollerPosition(), c.scroller);
        hub->Show(0);
        Run(3.0f);
        EXPECT_EQ(IsShowingOrShown(tuko.spatial->State()), c.shownByHub);
        // Ruvo needs both: a hub that shows the characters and a place on the exit.
        EXPECT_EQ(IsShowingOrShown(ruvo.spatial->State()), c.shownByHub && c.ruvoOnExit);
        // Placed on a tile still shrunk for its show, they keep their own size once it has grown.
        EXPECT_NEAR(tuko.node->LossyScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(ruvo.node->LossyScale().y, 1.0f, 1e-4f);
        // Leaving, whoever stands there jumps off.
        hub->Hide(0);
        Run(3.0f);
        EXPECT_EQ(tuko.spatial->State(), TransitionState::HideFinish);
        EXPECT_EQ(ruvo.spatial->State(), TransitionState::HideFinish);
        // The characters may still stand under the hub's tiles. They are moved out first because
        // destroying the hub takes its children along, and the next row uses the same two nodes
        // again.
        tuko.node->SetParent(nullptr);
        ruvo.node->SetParent(ruvoHome);
        scene.DestroyImmediate(hub->GetNode());
        scene.DestroyImmediate(progress->GetNode());
    }
}

TEST_F(LevelHubTest, EmptyCharacterSlotsAreSafe)
{
    CompleteHubTutorial();
    GameConfig::SetString(LevelManager::CollectedWorldItemKey, "7");
    // Neither character is assigned here, so showing, collecting and hiding all run with empty
    // slots, with the finished world asking for a celebration as well.
    ShowHub();
    hub->ShowTuko();
    hub->ShowRuvo();
    hub->CollectWorldItem();
    hub->Hide(0);
    Run(3.0f);
    EXPECT_EQ(hub->State(), TransitionState::HideFinish);
}

TEST_F(LevelHubTest, TheItemIsGreyUntilCollectedAndCloudedWhileTheWorldIsLocked)
{
    ShowHub();
    auto* reward = hub->reward->Get<HubReward>();
    EXPECT_EQ(reward->mainRenderer->SharedMaterial(), art.rewardGrayscaleMaterial);
    // World 7 is first in the catalogue and therefore open without a predecessor's item.
    EXPECT_FALSE(reward->cloudsHolder->ActiveSelf()) << "the first world is open";

    // The next world's hub, still locked, and then collected.
    LevelHubLayout nextLayout = layout;
    // The copied levels and paths belong to world 7; only its entry, exit and scenery are reused
    // for the next world.
    nextLayout.levels.clear();
    nextLayout.paths.clear();
    LevelHub& locked = BuildLevelHub(scene.CreateNode("Next"), *next, nextLayout, art, settings);
    locked.Show(0);
    Run(3.0f);
    // World 8 opens with the item of world 7, which has not been collected yet.
    EXPECT_TRUE(locked.reward->Get<HubReward>()->cloudsHolder->ActiveSelf());

    // Collected while the hub is up, then hidden and shown again; the coloured material is
    // expected right at the new show, before a frame has run.
    progress->SetHasCollectedWorldItem(*world);
    hub->Hide(0);
    Run(3.0f);
    hub->Show(0);
    EXPECT_EQ(reward->mainRenderer->SharedMaterial(), art.rewardMaterial);
}

TEST_F(LevelHubTest, TheItemHoversAndTurnsWhileTheHubIsUp)
{
    ShowHub();
    engine::Node& body = *hub->reward->Find("Body");
    auto* player = hub->reward->Get<engine::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsPlaying());
    // Four samples 0.4 seconds apart; comparing the first with the last spans 1.2 seconds of the
    // hover.
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        Run(0.4f);
        heights.push_back(body.LocalPosition().y);
    }
    EXPECT_NE(heights.front(), heights.back());
    EXPECT_NE(body.LocalEulerAngles(), glm::vec3(0.0f));
    hub->Hide(0);
    Run(3.0f);
    // Taken after the hide has finished, so movement in the next half second could only come from
    // the item's own clip.
    const glm::vec3 resting = body.LocalPosition();
    Run(0.5f);
    EXPECT_EQ(body.LocalPosition(), resting) << "a hidden hub's item stands still";
}

TEST_F(LevelHubTest, SpawningAWorldBuildsItsHubUnderTheHolderAndReplacesTheLastOne)
{
    LevelHubFactory factory(art);
    factory.AddWorld(world->Id, layout, nullptr, "EndOfWorld1");
    // World 8 needs no tiles here, so an empty layout is enough.
    factory.AddWorld(next->Id, LevelHubLayout{}, nullptr, "EndOfWorld2");
    engine::Node& holder = scene.CreateNode("World Holder");
    int built = 0;
    factory.onBuilt = [&built](LevelHub&) { ++built; };
    LevelManager& levels = scene.CreateNode("Level Manager").AddWith<LevelManager>(
        [&](LevelManager& m) {
            // Holder and hook are set in the callback that runs before the manager starts, because
            // the first hub is spawned during creation and must already find both.
            m.worldHolder = &holder;
            m.onSpawnHub = [&factory, &m](WorldInstance& w) { factory.Spawn(w, m.worldHolder); };
        },
        catalogue);
    // From the start the first world's hub stands in the scene, hidden until a screen shows it.
    LevelHub* first = levels.CurrentHub();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetNode().Parent(), &holder);
    EXPECT_EQ(first->Id(), 7);
    EXPECT_EQ(first->story, "EndOfWorld1");
    EXPECT_EQ(first->Levels().size(), 5u);
    EXPECT_EQ(first->State(), TransitionState::HideFinish);

    levels.SpawnWorld(*world);  // the same world again: a fresh hub
    LevelHub* again = levels.CurrentHub();
    EXPECT_NE(again, first);
    levels.SpawnWorld(*next);
    EXPECT_EQ(levels.CurrentHub()->Id(), 8);
    // Gives the replaced hubs a few frames to go before the holder's children are counted.
    Run(0.1f);
    EXPECT_EQ(holder.ChildCount(), 1u) << "the hubs spawned before are gone";
    // The starting hub, the repeat of world 7 and the hub of world 8.
    EXPECT_EQ(built, 3);
}

}  // namespace
}  // namespace tuko::testing
