/*
 * A loop waits for the screens to settle, reads the topmost one and hands over to the step for its
 * id. Each step makes one move, or plays one board, and returns, so the next choice rests on what
 * the game shows by then. The level id set when a level tile is tapped is what the board step
 * later plays and clears. The loop ends by the done flag or by a failure in the log, both looked
 * at only between steps, so a step that sets either must return.
 */
#include "app/campaign/CampaignDriver.h"

#include <algorithm>
#include <string>

#include "screens/FrontScreens.h"
#include "app/GameScene.h"
#include "screens/ScreenSet.h"
#include "app/campaign/CampaignLog.h"
#include "app/campaign/HintedBoardPlay.h"
#include "app/campaign/TapInjector.h"
#include "board/BoardStage.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "progression/LevelManager.h"
#include "progression/WorldCatalogue.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/TransferTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/select/WorldSelectScreen.h"
#include "puzzle/GameController.h"
#include "screens/GameScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TutorialScreen.h"
#include "ui/UIScreenManager.h"

namespace tuko::app {
namespace {

using engine::Until;

// Taps keep this far from the screen's edges, where a thumb would not go.
constexpr float kEdgeMargin = 48.0f;

// Searches backwards: each name is turned into its group until one matches. A group left out of
// this list is logged as "?".
const char* StoryName(StorySlideGroup group)
{
    for (const char* name : {"Intro", "EndOfWorld1", "EndOfWorld2", "EndOfWorld3", "EndOfWorld4", "EndOfWorld5", "Outro"}) {
        if (StoryGroupNamed(name) == group) {
            return name;
        }
    }
    return "?";
}

// The walk starts at the node itself, so a node counts as under itself. A null node gives false,
// which lets a raycast result be passed in unchecked.
bool IsUnder(const engine::Node* node, const engine::Node& ancestor)
{
    for (; node; node = node->Parent()) {
        if (node == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

CampaignDriver::CampaignDriver(ScreenSet& hubs, GameScene& game, TapInjector& taps, CampaignLog& log,
                               std::optional<std::int32_t> untilLevel)
    : _hubs(hubs), _game(game), _taps(taps), _log(log), _untilLevel(untilLevel)
{
    // The handler captures this, so the subscription is kept as a member. Each line logged here
    // also counts as progress and so restarts the watchdog's count.
    _screenShown = _hubs.Manager().ScreenBecameActive.Subscribe([this](UIScreenId id) {
        _log.Line(std::string("screen ") + ToString(id));
        if (id == UIScreenId::Story) {
            if (const auto* story = dynamic_cast<const StoryScreen*>(_hubs.Manager().GetScreen(id))) {
                _log.Line(std::string("story ") + StoryName(story->CurrentGroup()));
            }
        }
    });
}

// All three must hold: a request still queued or a blocked interaction can remain when no
// transition is running.
bool CampaignDriver::Settled() const
{
    const UIScreenManager& screens = _hubs.Manager();
    return screens.ActiveTransitionCount() == 0 && screens.PendingRequestCount() == 0 && !screens.IsInteractionBlocked();
}

// Reads the active list from its end, taking the last entry as the topmost. Null when the list is
// empty or holds only the persistent buttons.
UIScreen* CampaignDriver::TopScreen() const
{
    const std::vector<UIScreen*>& active = _hubs.Manager().ActiveScreens();
    // The persistent buttons stand over everything; the screen played is the one under them.
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        if ((*it)->Id() != UIScreenId::Controls) {
            return *it;
        }
    }
    return nullptr;
}

UIScreenId CampaignDriver::CurrentScreen() const
{
    const UIScreen* top = TopScreen();
    return top ? top->Id() : UIScreenId::None;
}

// The generator has a fixed seed and is shared with the board play, so adding or dropping one
// pause changes the length of those after it.
engine::Sequence CampaignDriver::Hesitate(float low, float high)
{
    // Unhurried and slightly uneven, the way a person taps.
    co_await engine::Seconds(std::uniform_real_distribution<float>(low, high)(_random));
}

void CampaignDriver::Finish() { _done = true; }

engine::Sequence CampaignDriver::Run()
{
    while (!_done && !_log.Failed()) {
        _log.Waiting("the screens to settle");
        co_await Until([this] { return Settled(); });
        co_await Hesitate(0.3f, 0.5f);
        UIScreen* top = TopScreen();
        // The pause gave the game time to open or close a screen, so the check is made again.
        // Going on without it could tap in the middle of a transition.
        if (!Settled() || !top) {
            continue;
        }
        const LevelManager& progress = _game.Levels();
        // False when no level was asked for. It is used only on the two hub screens, so a level
        // just solved does not end the run on its board: the hand-over to the hub plays out first.
        const bool untilReached = _untilLevel && progress.HasCompletedLevel(*_untilLevel);
        switch (top->Id()) {
        case UIScreenId::Title:
            co_await OnTitle();
            break;
        case UIScreenId::Story:
        case UIScreenId::Victory:
            // Both move on with a tap anywhere.
            _taps.Tap(_taps.Centre());
            // Leaves time for the tap to take effect; an immediate second look could find the same
            // screen and tap it twice.
            co_await engine::Seconds(0.2f);
            break;
        case UIScreenId::Tutorial:
            co_await OnTutorial();
            break;
        case UIScreenId::WorldSelect:
            if (untilReached) {
                Finish();
            } else {
                co_await OnWorldSelect();
            }
            break;
        case UIScreenId::LevelSelect:
            if (untilReached) {
                Finish();
            } else {
                co_await OnLevelSelect();
            }
            break;
        case UIScreenId::Game:
            co_await OnBoard();
            break;
        case UIScreenId::Busy:
            // The spinner leaves once the board is ready.
            _log.Waiting("the busy spinner to go");
            co_await engine::Seconds(0.2f);
            break;
        // A screen without a case of its own fails the run at once, with its name, and does not
        // leave it to the watchdog.
        default:
            _log.Fail(std::string("no way on from the ") + ToString(top->Id()) + " screen");
            break;
        }
    }
}

engine::Sequence CampaignDriver::OnTitle()
{
    // After the last world, the outro leads back here: the campaign is over.
    if (_game.Levels().HasCollectedFinalWorldItem()) {
        Finish();
        co_return;
    }
    _taps.Tap(_taps.Centre());
    co_await engine::Seconds(0.2f);
}

engine::Sequence CampaignDriver::OnTutorial()
{
    const auto* lesson = dynamic_cast<const TutorialScreen*>(_hubs.Manager().GetScreen(UIScreenId::Tutorial));
    if (!lesson) {
        _log.Fail("the tutorial screen is not the lesson");
        co_return;
    }
    // The lesson says where a player should tap next; while it says nothing, it is busy.
    _log.Waiting("the lesson to ask for a tap");
    // Waiting only sets the text for the report and is not progress, so a lesson that stays silent
    // for too long still trips the watchdog.
    if (lesson->SuggestedTaps().empty()) {
        co_await engine::Seconds(0.1f);
    } else {
        const std::int32_t step = lesson->Step();
        co_await Hesitate(0.3f, 0.6f);
        // Asked again after the pause, because the lesson may have moved on or gone busy meanwhile
        // and the earlier points would be stale.
        const std::vector<glm::vec2> taps = lesson->SuggestedTaps();
        if (!taps.empty()) {
            _taps.Tap(taps.front());
        }
        co_await engine::Seconds(0.2f);
        // Only a changed step is progress. A tap that the lesson ignores is repeated on the next
        // pass while the watchdog goes on counting.
        if (lesson->Step() != step) {
            _log.Progress();
        }
    }
    const GameController& board = _game.Stage().Controller();
    // The lesson's board never passes through the level hub, so its solving is logged here. The
    // flag keeps it to one line over repeated passes, and the id comparison rules out another
    // level's board.
    if (!_tutorialSolved && board.IsSolved() && board.Parameters().LevelId == _game.Levels().GetTutorialLevelParameters().LevelId) {
        _tutorialSolved = true;
        _log.Line("level " + std::to_string(board.Parameters().LevelId) + " solved");
    }
}

engine::Sequence CampaignDriver::OnWorldSelect()
{
    const WorldHub& hub = _hubs.Worlds();
    WorldTile* next = nullptr;
    bool allDone = true;
    // Keeps the first unlocked tile in hub order: with Completed, Unlocked, Unlocked the second is
    // entered. One tile that is not completed clears allDone, which separates a finished campaign
    // from a hub with no way on.
    for (WorldTile* tile : hub.WorldTiles()) {
        next = !next && tile->GetTileState() == TileState::Unlocked ? tile : next;
        allDone = allDone && tile->GetTileState() == TileState::Completed;
    }
    if (!next) {
        if (allDone) {
            Finish();
        } else {
            _log.Fail("the world hub has no open world to enter");
        }
        co_return;
    }
    const WorldSelectScreen& select = *_hubs.Select().worldSelect;
    co_await TapHubTile(*next, select.levelScroller, select.physicsRaycaster);
}

engine::Sequence CampaignDriver::OnLevelSelect()
{
    const LevelSelectScreen& select = *_hubs.Select().levelSelect;
    // Tuko's first-visit sentences move on with a press anywhere.
    if (select.tutorialPressListener && select.tutorialPressListener->ActiveInHierarchy()) {
        _taps.Tap(_taps.Centre());
        co_await engine::Seconds(0.2f);
        co_return;
    }
    LevelHub* hub = _game.Levels().CurrentHub();
    if (!hub || !hub->world) {
        _log.Fail("the level select screen shows no world");
        co_return;
    }
    for (LevelTile* tile : hub->levelTiles) {
        if (tile->GetTileState() == TileState::Unlocked && tile->LevelData()) {
            // Set before the tap, since the board step learns the level only from here. 0 is kept
            // for "nothing left to solve", so a playable level needs another id.
            _levelPlayed = tile->LevelData()->Id();
            co_await TapHubTile(*tile, select.levelScroller, select.physicsRaycaster);
            co_return;
        }
    }
    // Reached only when no tile with level data is unlocked, so the exit is the one thing left to
    // tap.
    TransferTile* exit = hub->exitTile;
    if (!exit || exit->GetTileState() != TileState::Unlocked) {
        _log.Fail("world " + std::to_string(hub->Id()) + "'s hub has no open level and no item to collect");
        co_return;
    }
    const WorldRecord& world = *hub->world;
    _log.Waiting("the world's item to be collected");
    co_await TapHubTile(*exit, select.levelScroller, select.physicsRaycaster);
    const LevelManager& progress = _game.Levels();
    const engine::Clock& clock = _hubs.Manager().Loop().GetClock();
    const double giveUp = clock.Time() + 3.0;
    // Running out of time is not a failure: after three seconds the step just returns, and the
    // next pass taps the exit again if it is still unlocked.
    co_await Until([&] { return progress.HasCollectedWorldItem(world) || clock.Time() > giveUp; });
    if (progress.HasCollectedWorldItem(world)) {
        _log.Line("item " + std::to_string(world.Id) + " collected");
    }
}

engine::Sequence CampaignDriver::OnBoard()
{
    if (_levelPlayed == 0) {
        // Solved already: the wave runs, then the victory or the hub comes.
        _log.Waiting("the solved board to hand over");
        co_await engine::Seconds(0.3f);
        co_return;
    }
    HintedBoardPlay play(_hubs.Game(), _game.Stage(), _taps, _log, [this] { return Settled(); });
    co_await play.Solve(_levelPlayed, _random);
    // Solve also returns after a failure, so the board is asked. Clearing the level makes later
    // passes wait for the hand-over and keeps the line from being logged twice.
    if (_game.Stage().Controller().IsSolved()) {
        _log.Line("level " + std::to_string(_levelPlayed) + " solved");
        _levelPlayed = 0;
    }
}

engine::Sequence CampaignDriver::TapHubTile(HubTile& tile, HubScroller* scroller, engine::PhysicsRaycaster* raycaster)
{
    _log.Waiting("a hub tile to come on screen");
    // The point is worked out anew on each attempt, because the drag before it moved the hub. A
    // missing point, or a tile off screen with no scroller to drag, goes straight to the failure
    // below.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<glm::vec2> point = PointOnTile(tile, raycaster);
        if (!point) {
            break;
        }
        if (_taps.OnScreen(*point, kEdgeMargin)) {
            _taps.Tap(*point);
            co_await engine::Seconds(0.3f);
            co_return;
        }
        if (!scroller) {
            break;
        }
        // Drag the hub along, as a thumb would, by at most a good part of the screen at once.
        const glm::vec2 centre = _taps.Centre();
        const float reach = centre.x * 0.7f;
        // The finger moves by the tile's distance from the centre, sideways only. On a screen 1000
        // wide the reach is 350: a tile at x = 1200 asks for -700 and gets -350, so the finger
        // goes from 500 to 150 and a further attempt covers the rest.
        const float along = std::clamp(centre.x - point->x, -reach, reach);
        co_await _taps.Drag(centre, centre + glm::vec2(along, 0.0f), 0.3f);
        co_await engine::Seconds(0.3f);
    }
    _log.Fail("a hub tile never came on screen to be tapped");
}

// Returns the first height whose ray hits the tile, so a tile with its top hidden can be tapped on
// its side. If no ray hits, or there is no raycaster, the highest point that projects is used;
// nothing is returned when none of the three does.
std::optional<glm::vec2> CampaignDriver::PointOnTile(const HubTile& tile, engine::PhysicsRaycaster* raycaster) const
{
    const engine::Camera& camera = _game.Stage().Camera();
    const engine::Node& node = tile.GetNode();
    std::optional<glm::vec2> best;
    // The top face first, then lower down the side, until a ray from the camera finds the tile.
    for (const float height : {0.5f, 0.3f, 0.1f}) {
        const std::optional<glm::vec2> point = TapInjector::PointOf(camera, node.TransformPoint({0.0f, height, 0.0f}));
        if (!point) {
            continue;
        }
        best = best ? best : point;
        if (raycaster) {
            const engine::Ray ray = camera.ScreenPointToRay(*point);
            // The ray may hit a node deeper in the tile's own tree, so ancestry is tested and not
            // equality.
            if (IsUnder(raycaster->Raycast(ray.origin, ray.direction), node)) {
                return point;
            }
        }
    }
    return best;
}

}  // namespace tuko::app
