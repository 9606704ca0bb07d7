/*
 * Plays the real game screens from coroutines, mostly with made-up pointer taps. Each public
 * method starts one such road, which alternates between waiting for the screens to settle and
 * acting on them. The hub road and the level list share Solve, which has SolveByHints finish the
 * board and then sees the victory through. Failures go to Stuck, which records the exit code and
 * quits the loop, while the road itself still has to return.
 */
#include "app/autoplay/AutoPlayer.h"

#include <cstdio>
#include <vector>

#include "app/autoplay/HintSolver.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/LevelManager.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelTile.h"
#include "progression/select/LevelSelectScreen.h"
#include "puzzle/GameController.h"
#include "screens/GameScreen.h"
#include "screens/QuitScreen.h"
#include "screens/ScreenSet.h"
#include "screens/TutorialScreen.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko::app {

namespace {

// Game time allowed for one board; a level that needs longer is reported as stuck.
constexpr double kBoardTimeLimit = 900.0;

}  // namespace

void AutoPlayer::PlayTitle() { _road = Loop().GetSequencer().Start(TitleRoad()); }
void AutoPlayer::PlayHub() { _road = Loop().GetSequencer().Start(HubRoad()); }
void AutoPlayer::PlayLevels(std::vector<LevelToPlay> levels)
{
    // True takes the road through each victory back to the hub, from where the next level starts.
    _road = Loop().GetSequencer().Start(LevelsRoad(std::move(levels), true));
}
void AutoPlayer::PlayToVictory(const LevelToPlay& level)
{
    // False ends the road with the victory still up and without quitting the loop.
    _road = Loop().GetSequencer().Start(LevelsRoad({level}, false));
}

engine::FrameLoop& AutoPlayer::Loop() const { return _game.Stage().Camera().GetScene().Loop(); }

bool AutoPlayer::Settled() const
{
    // A waiting request counts as unsettled even with no transition running, so a road does not
    // act in the gap before a requested screen starts to move.
    const UIScreenManager& manager = _game.ScreenManager();
    return !manager.IsInteractionBlocked() && manager.ActiveTransitionCount() == 0 && manager.PendingRequestCount() == 0;
}

void AutoPlayer::Tap(glm::vec2 point)
{
    auto& dispatcher = _game.Stage().Camera().GetScene().Service<engine::PointerDispatcher>();
    // Press and release go out back to back at one point, with no frame between them to turn the
    // tap into a drag.
    dispatcher.Process({engine::PointerAction::Press, 0, point, {}});
    dispatcher.Process({engine::PointerAction::Release, 0, point, {}});
}

void AutoPlayer::TapMiddle()
{
    // The title, the story, the hub tutorial and the victory popup each listen for a press anywhere.
    const glm::vec3 centre = _game.Stage().Camera().ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
    Tap({centre.x, centre.y});
}

void AutoPlayer::Stuck(const std::string& reason, int exitCode)
{
    std::fprintf(stderr, "tuko: %s\n", reason.c_str());
    _exitCode = exitCode;
    // Quitting does not end the calling coroutine, so callers return right after this.
    Loop().Quit();
}

engine::Sequence AutoPlayer::TitleRoad()
{
    engine::FrameLoop& loop = Loop();
    UIScreenManager& manager = _game.ScreenManager();
    // Held as a local, so the printing lasts as long as this coroutine does.
    const engine::Subscription printer = manager.ScreenBecameActive.Subscribe([](UIScreenId id) {
        std::printf("screen %s\n", ToString(id));
        std::fflush(stdout);
    });
    // The road ends on world selection, or on the first island's hub once its own tutorial is
    // over (where the lesson leads on a first run).
    const LevelSelectScreen& levelSelect = *_game.Screens().Select().levelSelect;
    const auto hubTutorialUp = [&levelSelect] {
        return levelSelect.tutorialPressListener && levelSelect.tutorialPressListener->ActiveInHierarchy();
    };
    // World selection counts as soon as it is active. The hub counts only when settled and without
    // its tutorial, because the loop below must go on tapping while the sentences are up.
    const auto arrived = [&] {
        const UIScreenId id = manager.ActiveScreenId();
        return id == UIScreenId::WorldSelect || (id == UIScreenId::LevelSelect && Settled() && !hubTutorialUp());
    };
    // Tested at the top of each pass: a road begun at 2.0 seconds gives up once the clock is past
    // 122.0.
    const double giveUp = loop.GetClock().Time() + 120.0;
    while (!arrived()) {
        if (loop.GetClock().Time() > giveUp) {
            Stuck("world selection never came after the title");
            co_return;
        }
        co_await engine::Until([this] { return Settled(); });
        co_await engine::Seconds(0.4f);
        // The screen may have changed during the waits, so the top one is read now, and arrived()
        // is asked again before a middle tap, which could otherwise press something on the
        // destination.
        const UIScreen* top = manager.ActiveScreens().empty() ? nullptr : manager.ActiveScreens().back();
        if (top && top->Id() == UIScreenId::Tutorial) {
            // The lesson says where to tap; while it says nothing, it is busy.
            const auto* tutorial = dynamic_cast<const TutorialScreen*>(top);
            const std::vector<glm::vec2> taps = tutorial ? tutorial->SuggestedTaps() : std::vector<glm::vec2>{};
            if (!taps.empty()) {
                Tap(taps.front());
            }
        } else if (!arrived()) {
            TapMiddle();  // the title, a story slide, the victory, or Tuko's sentences on the hub
        }
    }

    // The hub's tutorial lets nobody go back before a level is chosen: the road ends there.
    if (manager.ActiveScreenId() == UIScreenId::LevelSelect && levelSelect.overlayCanvas && levelSelect.overlayCanvas->Enabled()) {
        _exitCode = 0;
        Loop().Quit();
        co_return;
    }

    // And out again as the back key goes: (the hub,) world selection, the title, its quit question.
    std::vector<UIScreenId> backRoad = {UIScreenId::Title, UIScreenId::Quit};
    // From the hub this makes three steps back (world selection, title, quit question), from world
    // selection two.
    if (manager.ActiveScreenId() == UIScreenId::LevelSelect) {
        backRoad.insert(backRoad.begin(), UIScreenId::WorldSelect);
    }
    for (const UIScreenId expected : backRoad) {
        co_await engine::Until([this] { return Settled(); });
        co_await engine::Seconds(0.4f);
        manager.TryGoBack();
        // Gives the request time to take effect; asked at once, Settled could still describe the
        // screen being left.
        co_await engine::Seconds(0.1f);
        co_await engine::Until([this] { return Settled(); });
        if (manager.ActiveScreens().empty() || manager.ActiveScreens().back()->Id() != expected) {
            Stuck("back did not lead to world selection, the title and its quit question");
            co_return;
        }
    }
    // Each link may be null and passes null on, so the single check below covers a missing screen,
    // canvas or button.
    auto* quit = dynamic_cast<QuitScreen*>(manager.GetScreen(UIScreenId::Quit));
    auto* canvas = quit ? quit->GetNode().Get<engine::Canvas>() : nullptr;
    auto* yes = quit && quit->_yesButton ? quit->_yesButton->GetNode().Get<engine::RectTransform>() : nullptr;
    if (!canvas || !yes) {
        Stuck("the quit question has no yes button");
        co_return;
    }
    canvas->UpdateLayout();
    // The middle of the button's rectangle in its own space, carried to output coordinates:
    // corners (0, 0) and (100, 40) give (50, 20) before the transform. The 1 in w lets the
    // translation apply. Layout is updated first so that the rectangle is current.
    const glm::vec4 centre = canvas->LocalToOutput(yes->GetNode()) * glm::vec4((yes->RectMin() + yes->RectMax()) * 0.5f, 0.0f, 1.0f);
    // Set before the tap, since the road may not run again once yes quits the loop. If the wait
    // below does run out, Stuck puts the code back to 1.
    _exitCode = 0;
    Tap({centre.x, centre.y});
    // Yes quits the game after its little grow; the loop ends before this wait does.
    co_await engine::Seconds(10.0f);
    Stuck("yes on the quit question did not quit");
}

engine::Sequence AutoPlayer::HubRoad()
{
    ScreenSet& screens = _game.Screens();
    LevelSelectScreen& select = *screens.Select().levelSelect;
    const auto hubReady = [this, &select] { return select.State() == TransitionState::ShowFinish && Settled(); };
    co_await engine::Until(hubReady);
    // The hub tutorial's sentences move on with a press anywhere.
    while (select.tutorialPressListener && select.tutorialPressListener->ActiveSelf()) {
        co_await engine::Seconds(0.5f);
        co_await engine::Until(hubReady);
        TapMiddle();
        co_await engine::Seconds(0.2f);
    }
    co_await engine::Until([&screens, hubReady] { return hubReady() && screens.TakesTaps(); });
    LevelHub* hub = _game.Levels().CurrentHub();
    LevelTile* open = nullptr;
    // Keeps the first unlocked tile: for completed, unlocked, unlocked it is the second. Without a
    // hub the list is empty and the road reports itself stuck.
    for (LevelTile* tile : hub ? hub->levelTiles : std::vector<LevelTile*>{}) {
        open = !open && tile->GetTileState() == TileState::Unlocked ? tile : open;
    }
    if (!open) {
        Stuck("the hub has no open level to play");
        co_return;
    }
    const std::int32_t levelId = open->LevelData()->Id();
    std::printf("tuko: playing level %d from its hub\n", levelId);
    std::fflush(stdout);
    co_await engine::Seconds(0.5f);
    const engine::Camera& camera = _game.Stage().Camera();
    // Raises the aim from the tile's node position by one tile height at hub scale: a height of
    // 0.5 at a scale of 2 would lift it by 1.
    const glm::vec3 lift(0.0f, screens.Art().tileHeight * ScreenSet::HubScale, 0.0f);
    const glm::vec3 top = camera.WorldToScreenPoint(open->GetNode().Position() + lift);
    Tap({top.x, top.y});
    bool solved = false;
    co_await Solve(levelId, true, solved);
    if (!solved) {
        co_return;
    }
    // Fetched again, as the hub and tiles from before the level need not be the ones on screen
    // now; the tile is found by the id saved earlier.
    hub = _game.Levels().CurrentHub();
    for (LevelTile* tile : hub ? hub->levelTiles : std::vector<LevelTile*>{}) {
        if (tile->LevelData()->Id() == levelId && tile->GetTileState() != TileState::Completed) {
            Stuck("level " + std::to_string(levelId) + " is not shown completed on its hub");
            co_return;
        }
    }
    _exitCode = 0;
    Loop().Quit();
}

engine::Sequence AutoPlayer::LevelsRoad(std::vector<LevelToPlay> levels, bool continueAfterVictory)
{
    for (const LevelToPlay& level : levels) {
        // With no screen active yet the manager can look settled too, hence the second condition.
        co_await engine::Until([this] { return Settled() && _game.ScreenManager().ActiveScreenId() != UIScreenId::None; });
        _game.PlayLevel(level);
        if (level.parameters.LevelId != 0) {
            std::printf("tuko: playing level %d\n", level.parameters.LevelId);
        } else {
            std::printf("tuko: playing the level of seed \"%s\"\n", level.parameters.Seed.c_str());
        }
        std::fflush(stdout);
        bool solved = false;
        co_await Solve(level.parameters.LevelId, continueAfterVictory, solved);
        // When unsolved, Stuck has already quit the loop; otherwise this leaves the single level's
        // victory standing.
        if (!solved || !continueAfterVictory) {
            co_return;
        }
    }
    _exitCode = 0;
    Loop().Quit();
}

engine::Sequence AutoPlayer::Solve(std::int32_t levelId, bool continueAfterVictory, bool& solved)
{
    engine::FrameLoop& loop = Loop();
    ScreenSet& screens = _game.Screens();
    GameScreen& gameScreen = screens.Game();
    const double deadline = loop.GetClock().Time() + kBoardTimeLimit;
    // Hints read the board as it stands: after the intro's smash and shuffle.
    co_await engine::Until([&] {
        // The deadline ends this wait too: a board that never stands then falls through
        // SolveByHints, whose loop does not start after the deadline, and is reported as unsolved.
        return (gameScreen.State() == TransitionState::ShowFinish && _game.Stage().Board().FullyShown() &&
                !gameScreen.IsPlayingIntroSequence()) ||
               loop.GetClock().Time() > deadline;
    });
    co_await SolveByHints(_game.Stage(), loop, deadline, _random);
    if (!_game.Stage().Controller().IsSolved()) {
        Stuck("level " + std::to_string(levelId) + " was not solved within the time allowed", 3);
        co_return;
    }
    // The victory popup comes over the solved board; a tap on it leads back to the level hub.
    const UIScreen* victory = screens.Manager().GetScreen(UIScreenId::Victory);
    co_await engine::Until([victory] { return victory->State() == TransitionState::ShowFinish; });
    if (!continueAfterVictory) {
        solved = true;
        co_return;
    }
    co_await engine::Seconds(1.0f);
    co_await engine::Until([this] { return Settled(); });
    TapMiddle();
    const UIScreen* select = screens.Manager().GetScreen(UIScreenId::LevelSelect);
    co_await engine::Until([this, &screens, select] {
        return !screens.Playing() && select->State() == TransitionState::ShowFinish && Settled();
    });
    // Set only here and in the early return above, so a caller that finds it false knows the
    // failure has been reported.
    solved = true;
}

}  // namespace tuko::app
