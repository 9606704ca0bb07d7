/*
 * Plays through the world and level select screens on a real scene, from stored progress to a
 * started level, with taps as input and simulated time in between. SetUp fills the catalogue and
 * themes, and Start then builds the screens, hub factory, level manager, world hub and screen
 * manager, so a test can write stored progress before Start. Entering a world spawns its hub
 * through the level manager's hook into the factory, and the level select screen shows that hub.
 * Both screens share one scroller, whose normalized position is what the tests read to see where
 * the view stands.
 */
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "progression/hubs/HubBuilder.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelHubFactory.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/HubScroller.h"
#include "progression/select/HubWater.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/select/SelectScreensBuilder.h"
#include "progression/select/WorldSelectScreen.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "ui/SpatialTransitionable.h"
#include "ui/UIScreenManager.h"

#include "HubFixture.h"

namespace tuko::testing {
namespace {

// The sea under the hubs: what the screens told it last.
struct FakeWater : HubWater {
    // A reset writes value as well as reset, so value tells the latest of both calls while reset
    // keeps the last reset target. The -1 start values lie outside the 0 to 1 positions used here,
    // so a call that never came can't pass for a real 0.
    void OnScrollerValueChanged(glm::vec2 position) override { value = position.x; }
    void ResetValue(float target) override { value = reset = target; }
    void SetTravel(float t) override { travel = t; }
    float value = -1.0f, reset = -1.0f, travel = 0.0f;
};

// The game's flow between the two select screens, driven by taps on real tiles and screen points.
class SelectScreensTest : public HubScene {
protected:
    // The NextWorld links give the order 1, 2, 3. Levels must be filled here, before Start,
    // because the layouts there keep pointers to the elements of these vectors; growing one later
    // would leave those pointers dangling.
    void SetUp() override
    {
        HubScene::SetUp();
        catalogue.tutorialLevel = Level(1);
        meadow = &catalogue.AddWorld(1, "Meadow Isle");
        reef = &catalogue.AddWorld(2, "Reef");
        hollow = &catalogue.AddWorld(3, "Hollow");
        meadow->Levels = {Level(101), Level(102), Level(103)};
        reef->Levels = {Level(201)};
        meadow->NextWorld = reef;
        reef->NextWorld = hollow;
        meadowTheme._id = "B";
        defaultTheme._id = "A";
    }

    // Kept apart from SetUp because some tests must write stored values first. To be called once
    // per test: it creates the scene's nodes afresh and overwrites the pointers the helpers use.
    void Start()
    {
        ThemeManagerSettings themeSettings;
        themeSettings.defaultTheme = &defaultTheme;
        themeSettings.themeTransitionDuration = 0.0f;
        scene.CreateNode("Themes").AddWith<ThemeManager>([](ThemeManager&) {}, themeSettings, nullptr, nullptr, nullptr);
        engine::Node& viewParent = scene.CreateNode("View Parent");
        // The offset of 3 comes back in the expected tile positions, which are counted from x = 3
        // and not from the origin.
        viewParent.SetLocalPosition({3.0f, 0.0f, 0.0f});
        engine::Node& screensRoot = scene.CreateNode("Screens");
        screens = BuildSelectScreens(screensRoot, viewParent, *camera, *raycaster);

        LevelHubLayout layout;
        layout.entry = HexCoordinates(0, 0);
        layout.exit = HexCoordinates(4, 0);
        // Levels take columns 1 to 3, between the entry at column 0 and the exit at column 4.
        for (int i = 0; i < 3; ++i) {
            layout.levels.emplace_back(&meadow->Levels[static_cast<std::size_t>(i)], HexCoordinates(i + 1, 0));
        }
        // Numbers are indices into layout.levels, and the two End constants stand for the entry
        // and the exit. The four pieces make one chain: entry, 101, 102, 103, exit.
        layout.paths = {{LevelHubLayout::EntryEnd, 0}, {0, 1}, {1, 2}, {2, LevelHubLayout::ExitEnd}};
        factory = std::make_unique<LevelHubFactory>(art);
        factory->AddWorld(meadow->Id, layout, &meadowTheme, "EndOfWorld1");
        // The second world has a single level, no paths and a null theme, so the themed world in
        // these tests is the first one.
        LevelHubLayout small;
        small.exit = HexCoordinates(2, 0);
        small.levels.emplace_back(&reef->Levels[0], HexCoordinates(1, 0));
        factory->AddWorld(reef->Id, small, nullptr, "EndOfWorld2");
        // SpawnWorld reaches the factory through this hook. The hook reads factory through the
        // fixture at the time of the call, so factory has to be set before a world is spawned.
        progress = &scene.CreateNode("Level Manager").AddWith<LevelManager>(
            [this](LevelManager& m) {
                m.worldHolder = screens.worldHolder;
                m.onSpawnHub = [this, &m](WorldInstance& w) { factory->Spawn(w, m.worldHolder); };
            },
            catalogue);

        worldSettings = MakeWorldHubSettings(art);
        WorldHubLayout worlds;
        // Even spacing of two columns is what puts the three worlds at scroller positions 0, 0.5
        // and 1; the expected values below depend on it.
        worlds.worlds = {{meadow, HexCoordinates(0, 0)}, {reef, HexCoordinates(2, 0)}, {hollow, HexCoordinates(4, 0)}};
        worlds.paths = {{0, 1}, {1, 2}};
        worldHub = &BuildWorldHub(*screens.hubView, worlds, art, worldSettings);
        screens.worldSelect->worldHub = worldHub;
        // Records the ids of started levels instead of loading anything, so a test can compare the
        // whole list.
        screens.levelSelect->onLevelReady = [this](const LevelData& level) { started.push_back(level.Id()); };
        manager = &screensRoot.Add<UIScreenManager>();
        Run(0.05f);
    }

    // Three simulated seconds let the show transition finish; the checks after a call count on the
    // screen being fully shown.
    void Open(UIScreenId id)
    {
        manager->Show(id);
        Run(3.0f);
    }

    // Aims at a point on the screen, not at a node, for presses that may land anywhere. Press and
    // release share the point, with no time run between them.
    void TapScreen(glm::vec2 point)
    {
        auto& dispatcher = scene.Service<engine::PointerDispatcher>();
        dispatcher.Process({engine::PointerAction::Press, 0, point, {}});
        dispatcher.Process({engine::PointerAction::Release, 0, point, {}});
    }

    // Needs a current hub, so a world must have been spawned, and it must be the meadow. Index 0
    // is level 101.
    LevelTile& MeadowTile(int index) const { return *progress->CurrentHub()->levelTiles[static_cast<std::size_t>(index)]; }

    WorldRecord* meadow = nullptr;
    WorldRecord* reef = nullptr;
    WorldRecord* hollow = nullptr;
    ThemeData meadowTheme;
    ThemeData defaultTheme;
    SelectScreens screens;
    std::unique_ptr<LevelHubFactory> factory;
    LevelManager* progress = nullptr;
    WorldHubSettings worldSettings;
    WorldHub* worldHub = nullptr;
    UIScreenManager* manager = nullptr;
    std::vector<int> started;
};

TEST_F(SelectScreensTest, WorldSelectStartsOnTheLastWorldEntered)
{
    struct Case {
        int lastWorld;
        float scroller;
    };
    // Tiles evenly apart: world 2 is halfway; no stored world (or an unknown one) is the first tile.
    for (const Case c : {Case{2, 0.5f}, Case{0, 0.0f}, Case{3, 1.0f}, Case{42, 0.0f}}) {
        SCOPED_TRACE(c.lastWorld);
        GameConfig::SetInt(LevelManager::LastPlayedWorldIdKey, c.lastWorld);
        // The first case must store its world before anything is built; later cases keep the same
        // scene. They pass only if the screen reads the stored world at each show, not just once.
        if (!manager) {
            Start();
        }
        Open(UIScreenId::WorldSelect);
        EXPECT_FLOAT_EQ(screens.scroller->HorizontalNormalizedPosition(), c.scroller);
        // The focused tile stands under the camera.
        const float span = HubCellPosition(HexCoordinates(4, 0), art).x;
        // The hub slides while the goal stays at x = 3. For world 2 the scroller is 0.5, so the
        // first tile sits half a span to the left of 3 and world 2, halfway along, lands on 3.
        EXPECT_NEAR(worldHub->WorldTiles()[0]->GetNode().Position().x, 3.0f - span * c.scroller, 1e-4f);
        manager->Hide(UIScreenId::WorldSelect);
        Run(3.0f);
    }
}

TEST_F(SelectScreensTest, FromTheWorldHubThroughTheHubTutorialIntoALevel)
{
    Start();
    // Every hub built gets a Tuko and a Ruvo; the hub's Tuko is the tutorial's guide.
    SpatialTransitionableSettings drop;
    drop.movementEnabled = true;
    drop.movement = {0.0f, 2.0f, 0.0f};
    FakeCharacter tuko(scene, "Tuko", drop);
    FakeCharacter ruvo(scene, "Ruvo", drop);
    // Must be set before a world is tapped, since the tap is what gets the hub built and the hub
    // needs its characters by the time the tutorial starts.
    factory->onBuilt = [&](LevelHub& hub) {
        hub.tuko = &tuko;
        hub.ruvo = &ruvo;
    };
    Open(UIScreenId::WorldSelect);
    ASSERT_EQ(screens.worldSelect->State(), TransitionState::ShowFinish);
    EXPECT_TRUE(raycaster->Enabled()) << "the hub is fully shown";

    Tap(worldHub->WorldTiles()[1]->GetNode());  // locked: nothing
    Run(0.5f);
    EXPECT_EQ(manager->ActiveScreenId(), UIScreenId::WorldSelect);
    // Covers a whole change of screens: the world screen leaves, the hub is spawned and the level
    // screen comes in, hence more time than Open gives.
    Tap(worldHub->WorldTiles()[0]->GetNode());
    Run(4.0f);
    ASSERT_EQ(screens.levelSelect->State(), TransitionState::ShowFinish);
    EXPECT_EQ(progress->CurrentHub()->Id(), 1);
    EXPECT_EQ(ThemeManager::Instance()->ActiveTheme(), &meadowTheme);

    // First visit: the tutorial's overlay is up and back does nothing.
    EXPECT_TRUE(screens.levelSelect->overlayCanvas->Enabled());
    EXPECT_EQ(screens.levelSelect->TutorialStepIndex(), 1);
    EXPECT_EQ(tuko.spatial->State(), TransitionState::ShowFinish) << "Tuko greets from the entry";
    EXPECT_TRUE(tuko.Told("Play Appear"));
    EXPECT_EQ(ruvo.spatial->State(), TransitionState::HideFinish);
    // The screen manager hands the back key to the screen in front (with the controls behind it).
    EXPECT_FALSE(screens.levelSelect->TryGoBack());
    // The false result alone proves little, as TryGoBack also returns false when it does leave, in
    // the test after this one. Still being on the level screen a second later is the real check.
    Run(1.0f);
    EXPECT_EQ(manager->ActiveScreenId(), UIScreenId::LevelSelect);

    // Two presses anywhere pan to Ruvo's end and back, then the highlights come.
    TapScreen({270, 480});
    Run(3.0f);
    EXPECT_EQ(screens.levelSelect->TutorialStepIndex(), 2);
    EXPECT_FLOAT_EQ(screens.scroller->HorizontalNormalizedPosition(), 0.95f);
    EXPECT_EQ(ruvo.spatial->State(), TransitionState::ShowFinish) << "Ruvo comes into view at the exit";
    TapScreen({270, 480});
    Run(3.0f);
    EXPECT_EQ(screens.levelSelect->TutorialStepIndex(), 3);
    EXPECT_FLOAT_EQ(screens.scroller->HorizontalNormalizedPosition(), 0.22f);
    // The listener took the presses made anywhere on the screen. It has to be inactive now for the
    // next taps to count as taps on tiles.
    EXPECT_FALSE(screens.levelSelect->tutorialPressListener->ActiveSelf());

    // Taken before the tap, so that 0.1 seconds later, in the middle of the shake, the position
    // can be seen to differ.
    const glm::vec3 lockedAt = MeadowTile(1).GetNode().LocalPosition();
    Tap(MeadowTile(1).GetNode());  // locked: shakes only
    Run(0.1f);
    EXPECT_NE(MeadowTile(1).GetNode().LocalPosition(), lockedAt);
    Run(1.0f);
    EXPECT_TRUE(started.empty());
    Tap(MeadowTile(0).GetNode());
    Run(1.5f);
    EXPECT_EQ(started, (std::vector<int>{101}));
    EXPECT_EQ(tuko.spatial->State(), TransitionState::HideFinish) << "the guide leaves as the level starts";
    // The defaults passed here, false and -1, differ from the expected values, so a key that was
    // never written fails the check.
    EXPECT_TRUE(GameConfig::GetBool(GameDataIds::HasCompletedLevelHubTutorial, false));
    EXPECT_EQ(GameConfig::GetInt("LastPlayedLevel_1", -1), 101);

    // Leaving for the level keeps the world's look.
    manager->Hide(UIScreenId::LevelSelect);
    Run(3.0f);
    EXPECT_EQ(ThemeManager::Instance()->ActiveTheme(), &meadowTheme);
}

TEST_F(SelectScreensTest, AfterTheTutorialBackLeavesForTheWorldsWithTheDefaultLook)
{
    // Has to come before the screen opens; otherwise the tutorial would run and hold the back key.
    CompleteHubTutorial();
    Start();
    // Stands in for tapping the world's tile: the level screen needs a current hub to show.
    progress->SpawnWorld(*meadow);
    Open(UIScreenId::LevelSelect);
    EXPECT_FALSE(screens.levelSelect->overlayCanvas->Enabled());
    EXPECT_EQ(screens.levelSelect->progressLabel->Text(), "0/3");
    EXPECT_FALSE(screens.levelSelect->TryGoBack());
    Run(4.0f);
    EXPECT_EQ(manager->ActiveScreenId(), UIScreenId::WorldSelect);
    EXPECT_EQ(ThemeManager::Instance()->ActiveTheme(), &defaultTheme);
}

TEST_F(SelectScreensTest, ASecondVisitRunsTheTutorialAgainOnlyWhileItIsNotDone)
{
    Start();
    for (const bool done : {false, true}) {
        SCOPED_TRACE(done ? "completed" : "not completed");
        // Neither pass presses through the tutorial, so the flag stays as written here for both
        // visits of the pass.
        GameConfig::SetBool(GameDataIds::HasCompletedLevelHubTutorial, done);
        progress->SpawnWorld(*meadow);
        Open(UIScreenId::LevelSelect);
        Open(UIScreenId::LevelSelect);  // a second show while shown changes nothing
        EXPECT_EQ(screens.levelSelect->overlayCanvas->Enabled(), !done);
        // Step 1 is the greeting that waits for a press; 0 means the tutorial never began.
        EXPECT_EQ(screens.levelSelect->TutorialStepIndex(), done ? 0 : 1);
        manager->Hide(UIScreenId::LevelSelect);
        Run(3.0f);
        Open(UIScreenId::LevelSelect);
        EXPECT_EQ(screens.levelSelect->TutorialStepIndex(), done ? 0 : 1) << "the step counter starts again";
        manager->Hide(UIScreenId::LevelSelect);
        Run(3.0f);
    }
}

TEST_F(SelectScreensTest, TheSeaFollowsTheScrollerOnlyWhileAScreenIsUp)
{
    Start();
    FakeWater water;
    // Both screens get the same water, so its fields show the last call from either one. They can
    // be set only after Start has built the screens.
    screens.worldSelect->offsetWater = &water;
    screens.levelSelect->offsetWater = &water;
    GameConfig::SetInt(LevelManager::LastPlayedWorldIdKey, 2);
    Open(UIScreenId::WorldSelect);
    // World 2 halfway along; the whole hub spans the first to the last world's tile.
    EXPECT_FLOAT_EQ(water.reset, 0.5f);
    EXPECT_NEAR(water.travel, HubCellPosition(HexCoordinates(4, 0), art).x, 1e-4f);
    screens.scroller->SetHorizontalNormalizedPosition(0.8f);
    EXPECT_FLOAT_EQ(water.value, 0.8f);

    manager->Hide(UIScreenId::WorldSelect);
    Run(3.0f);
    EXPECT_FLOAT_EQ(water.reset, 0.0f) << "leaving the worlds eases the sea back";
    // The hide left value at 0 through ResetValue. Had the screen still been listening, this move
    // would have changed it to 0.3.
    screens.scroller->SetHorizontalNormalizedPosition(0.3f);
    EXPECT_FLOAT_EQ(water.value, 0.0f) << "nothing follows while no screen is up";

    // The hub tutorial's pans take the sea along.
    progress->SpawnWorld(*meadow);
    Open(UIScreenId::LevelSelect);
    EXPECT_FLOAT_EQ(water.reset, 0.0f);
    // The level hub runs from its entry at column 0 to its exit at column 4, the same distance as
    // between the first and last worlds.
    EXPECT_NEAR(water.travel, HubCellPosition(HexCoordinates(4, 0), art).x, 1e-4f);
    TapScreen({270, 480});
    Run(3.0f);
    // One press moves the tutorial to its pan towards the exit, which stops at 0.95, and the water
    // has received that position.
    EXPECT_FLOAT_EQ(water.value, 0.95f);
}

}  // namespace
}  // namespace tuko::testing
