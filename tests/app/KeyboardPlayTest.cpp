// The whole game with the keyboard alone: from the title to a level, solved by keys, and back.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "app/GameScene.h"
#include "board/BoardKeyboardCursor.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "content/data/DataFolder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Display.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameDataIds.h"
#include "progression/LevelManager.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/LevelSelectScreen.h"
#include "puzzle/GameController.h"
#include "screens/GameScreen.h"
#include "screens/ScreenSet.h"
#include "ui/FitCanvasToCamera.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIScreenManager.h"
#include "ui/WorldFocusTarget.h"

namespace tuko::app {
namespace {

using engine::Key;

// Drives the whole game through injected keys and simulated frames. Frames is what moves time on,
// Until polls a condition between single frames, and TabTo and WalkTo press keys until the focus
// or the board cursor has arrived. Each helper that waits has a limit, so a stuck game ends in a
// failed assertion instead of an endless loop.
class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        loaded = LoadCatalogue(DefaultDataDirectory());
        ASSERT_TRUE(loaded.Ok()) << loaded.Report();
        // Past the first start's story and tutorial: the title leads to the world hub.
        store.SetInt(GameDataIds::HasCompletedTutorial, 1);
        scene.Service<engine::AudioSettings>().silent = true;
        std::string error;
        display = engine::OpenDisplay(true, {540, 960}, {}, std::nullopt, loop, scene, error);
        ASSERT_TRUE(display) << error;
        // An unchecked cast: it holds only as long as OpenDisplay, called with true as its first
        // argument, makes a HeadlessPlatform. Key needs that type for InjectKey.
        platform = static_cast<engine::HeadlessPlatform*>(display->platform.get());
        library = std::make_unique<ThemeLibrary>(scene, *loaded.catalogue);
        game = std::make_unique<GameScene>(scene, loop, *platform, store, *loaded.catalogue, *library);
    }
    void TearDown() override
    {
        // The game goes first, so whatever its destruction still schedules is cleared as well. The
        // scheduler is reached by a static call and not through the scene, so it has to be emptied
        // here explicitly.
        game.reset();
        EventScheduler::Clear();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            loop.Step(1.0f / 60.0f);
        }
    }
    bool Until(const std::function<bool()>& done, float seconds = 60.0f)
    {
        // The limit is simulated time: 60 seconds are 3600 frames, however fast they run. The
        // condition is tested before each frame, so one that already holds costs none, and once
        // more on return, so it must bear being called again after it came true.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f) && !done(); ++i) {
            Frames(1);
        }
        return done();
    }
    bool Settled()
    {
        UIScreenManager& m = game->ScreenManager();
        // A running transition or a queued request could still change the screen after the block
        // on input is lifted, so all three must be clear.
        return !m.IsInteractionBlocked() && m.ActiveTransitionCount() == 0 && m.PendingRequestCount() == 0;
    }
    bool OnTop(UIScreenId id)
    {
        const auto& active = game->ScreenManager().ActiveScreens();
        // The last active screen counts as the top one. It must also have finished showing, or a
        // key sent right after this check could arrive during its transition.
        return !active.empty() && active.back()->Id() == id && active.back()->State() == TransitionState::ShowFinish && Settled();
    }
    void Key(Key key, bool shift = false)
    {
        // Injecting a key moves no time, so two frames follow to let the game take it in before
        // the caller looks at the result.
        platform->InjectKey(key, shift);
        Frames(2);
    }
    KeyboardFocus& Focus() { return scene.Service<KeyboardFocus>(); }
    GameInterface& Board() { return game->Stage().Board(); }
    // Tab until the focus stands on what the player is after.
    bool TabTo(const std::function<bool(FocusTarget*)>& wanted)
    {
        // No Tab is pressed when the focus already stands right. The predicate is handed whatever
        // Current() returns, so it has to cope with null when nothing is focused.
        for (int i = 0; i < 40 && !wanted(Focus().Current()); ++i) {
            Key(Key::Tab);
        }
        return wanted(Focus().Current());
    }
    // Arrows toward the tile, as a player looking at the screen would press them.
    bool WalkTo(const GameTile* target)
    {
        BoardKeyboardCursor* cursor = game->Screens().Game().KeyboardCursor();
        const engine::Camera& camera = *Board().worldCamera;
        // The direction is worked out anew after each press, because one arrow may land on a tile
        // that is off the straight line. Sixty presses bound the walk.
        for (int i = 0; i < 60 && cursor->Tile() != target; ++i) {
            const glm::vec2 way = glm::vec2(camera.WorldToScreenPoint(target->GetNode().Position()))
                                  - glm::vec2(camera.WorldToScreenPoint(cursor->Tile()->GetNode().Position()));
            // The longer screen axis decides, and a tie goes to the vertical one. A way of (120,
            // -40) presses Right, (30, -80) presses Down; a larger y is higher on the screen.
            Key(std::abs(way.x) > std::abs(way.y) ? (way.x > 0 ? Key::Right : Key::Left) : (way.y > 0 ? Key::Up : Key::Down));
        }
        return cursor->Tile() == target;
    }

    // Members are destroyed in reverse order, so the game and library go before the scene, the
    // scene before its loop, and the catalogue they were built from goes last. Keep this order
    // when adding members.
    CatalogueLoadResult loaded;
    engine::PreferenceStore store;
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    std::optional<engine::Display> display;
    engine::HeadlessPlatform* platform = nullptr;
    std::unique_ptr<ThemeLibrary> library;
    std::unique_ptr<GameScene> game;
};

TEST_F(KeyboardPlay, FromTheTitleToASolvedLevelAndBackWithKeysAlone)
{
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::Title); }));
    Key(Key::Enter);
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::WorldSelect); })) << "Enter on the title goes on as a tap";

    // The world hub: the first world's tile.
    const auto* firstWorld = game->Screens().Worlds().worldTiles.front()->GetNode().Get<WorldFocusTarget>();
    // The null check matters: without it an empty focus would equal a missing focus target, and
    // the test would pass with nothing focused.
    ASSERT_TRUE(TabTo([&](FocusTarget* t) { return t && t == firstWorld; }));
    Key(Key::Enter);
    LevelSelectScreen& select = *game->Screens().Select().levelSelect;
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::LevelSelect); })) << "Enter on a world tile opens its hub";

    // The hub's first-visit tutorial talks until Enter has moved it through.
    for (int i = 0; i < 20; ++i) {
        // The listener is looked at only once the screen has settled; during a transition it might
        // not be active yet, and the loop would leave too early.
        ASSERT_TRUE(Until([&] { return Settled(); }));
        if (!select.tutorialPressListener || !select.tutorialPressListener->ActiveInHierarchy()) {
            break;
        }
        Key(Key::Enter);
        Frames(20);
    }
    // Tab needs somewhere to go: with no reachable target, TabTo would use up its forty presses
    // for nothing.
    ASSERT_TRUE(Until([&] { return Settled() && !Focus().Reachable().empty(); }));

    LevelTile* open = nullptr;
    for (LevelTile* tile : game->Levels().CurrentHub()->levelTiles) {
        // Keeps the first unlocked tile: once open is set, the condition is false for all later
        // tiles and open is assigned to itself.
        open = !open && tile->GetTileState() == TileState::Unlocked ? tile : open;
    }
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(TabTo([&](FocusTarget* t) { return t && t == open->GetNode().Get<WorldFocusTarget>(); }))
        << "every open level tile is a stop of the focus";
    Key(Key::Space);
    GameScreen& screen = game->Screens().Game();
    ASSERT_TRUE(Until([&] { return game->Screens().Playing() && Board().FullyShown(); }, 120.0f)) << "Space on the tile starts its level";

    // The characters' intro: Enter rushes it, as a tap does.
    for (int i = 0; i < 30 && screen.IsPlayingIntroSequence(); ++i) {
        // One Enter need not end the intro, so it is pressed again every half second or so until
        // the sequence is over, thirty times at most.
        Key(Key::Enter);
        Frames(30);
    }
    ASSERT_FALSE(screen.IsPlayingIntroSequence());

    // P pauses and P goes on.
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::Game); }));
    Key(Key::P);
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::Pause); }));
    Key(Key::P);
    ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::Game); }));

    // Solve it by the hints: H names a pair, the arrows walk there, Enter picks and swaps.
    GameController& controller = game->Stage().Controller();
    // Each pass makes one swap from a fresh hint, so the test needs no stored solution. The limit
    // of sixty swaps turns hints that lead nowhere into a failure.
    for (int swap = 0; swap < 60 && !controller.IsSolved(); ++swap) {
        ASSERT_TRUE(Until([&] { return OnTop(UIScreenId::Game) && !Board().IsSwapping(); }));
        // The arrows and Enter are meant for the board, so the focus has to be on its cursor
        // before each swap.
        ASSERT_TRUE(TabTo([&](FocusTarget* t) { return t == screen.KeyboardCursor(); }));
        Key(Key::H);
        GameTile* first = Board().FirstHintedTile();
        GameTile* second = Board().SecondHintedTile();
        ASSERT_TRUE(first && second);
        ASSERT_TRUE(WalkTo(first));
        Key(Key::Enter);
        // The first Enter must only have selected the tile. If it had not, the second Enter would
        // pick a tile instead of swapping the pair.
        ASSERT_EQ(Board().SelectedTile(), first);
        ASSERT_TRUE(WalkTo(second));
        Key(Key::Enter);
        Frames(30);
    }
    ASSERT_TRUE(controller.IsSolved());

    // The level select hub comes back with the level done.
    const std::int32_t levelId = open->LevelData()->Id();
    ASSERT_TRUE(Until([&] {
        // This condition also acts: each time it finds the victory screen on top it presses Enter
        // again, so a press that comes too early is simply repeated.
        if (OnTop(UIScreenId::Victory)) {
            Key(Key::Enter);
        }
        return OnTop(UIScreenId::LevelSelect);
    }, 120.0f));
    bool completed = false;
    for (LevelTile* tile : game->Levels().CurrentHub()->levelTiles) {
        completed = completed || (tile->LevelData()->Id() == levelId && tile->GetTileState() == TileState::Completed);
    }
    EXPECT_TRUE(completed);

    // Escape goes back the usual way: to the world hub.
    Key(Key::Back);
    EXPECT_TRUE(Until([&] { return OnTop(UIScreenId::WorldSelect); }));
}

}  // namespace
}  // namespace tuko::app
