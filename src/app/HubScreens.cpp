/*
 * Stands up the world and level hubs with the screens around them, and drives them by deep link or
 * by autoplay. The constructor prepares art and hub settings without needing a game,
 * ConfigureProgress gives the level manager its way to spawn hubs, and Build joins everything to
 * the stage and adds the screen manager last. Links and autoplays need Build to have run, since
 * they work through the manager and screens it sets. They are coroutines on the scene's sequencer;
 * the autoplays tap through the pointer dispatcher and leave their result in _autoplayExit.
 */
#include "app/HubScreens.h"

#include <cstdio>
#include <random>

#include "app/FrontScreens.h"
#include "app/GameScene.h"
#include "app/HintSolver.h"
#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueData.h"
#include "content/models/HubMeshes.h"
#include "content/themes/ThemeLook.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/LevelManager.h"
#include "progression/hubs/CatalogueHubs.h"
#include "progression/hubs/HubBuilder.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/select/WorldSelectScreen.h"
#include "puzzle/GameController.h"
#include "screens/ControlsScreen.h"
#include "screens/GameScreen.h"
#include "screens/GameScreenBuilder.h"
#include "screens/GameScreenCharacterStage.h"
#include "screens/QuitScreen.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialScreen.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterStage.h"
#include "world/characters/HubCharacters.h"
#include "world/scenery/OffsetWater.h"

namespace tuko::app {
namespace {

using engine::Node;

// Hubs are drawn a little smaller than their cells' unit size, so a phone shows a good stretch
// of the island while every tile stays well over a fingertip wide.
constexpr float kHubScale = 0.8f;

}  // namespace

// Makes only what a hub needs to be built: art, materials, meshes and settings for each world. The
// screens wait for Build, because they need the stage and camera of a finished game.
HubScreens::HubScreens(engine::Scene& scene, const GameCatalogue& catalogue, const ThemeLibrary& library)
    : _scene(scene), _catalogue(catalogue), _library(library)
{
    _artHolder = &scene.CreateNode("Hub Art");
    _art = HubArt::Plain(*_artHolder);
    // The scenery meshes carry their theme's colours.
    _sceneryMaterial = std::make_shared<engine::Material>("Hub Scenery", engine::ShaderKind::Lit, glm::vec4(1.0f));
    _factory = std::make_unique<LevelHubFactory>(_art);
    _worldHubSettings = MakeWorldHubSettings(_art);
    _worldHubSettings.islandMaterial = _sceneryMaterial;
    for (const WorldData& world : catalogue.worlds) {
        // Keyed by world id. The island here and the scenery below take the same palette and
        // allowed decorations, so a world looks alike on the world hub and on its own level hub.
        _worldHubSettings.islands[world.id] = std::make_shared<engine::Mesh>(models::HubIslandMesh(
            GetThemeLook(world.theme).palette, world.allowedDecorations, _art.worldIslandRadius, _art.worldIslandHeight));
        LevelHubSettings& look = _factory->AddWorld(world.id, HubLayoutOf(world), library.Theme(world.theme), world.story);
        look.sceneryMesh = std::make_shared<engine::Mesh>(
            models::HubSceneryMesh(GetThemeLook(world.theme).palette, world.allowedDecorations, _art.tileRadius, _art.tileHeight * 0.8f));
        look.sceneryMaterial = _sceneryMaterial;
    }
    // Under the hub view once that exists; the first world's hub is built here meanwhile.
    _worldHolder = &scene.CreateNode("World Holder");
}

// The sequences stop first: they hold this object and use the screens that are about to be
// destroyed.
HubScreens::~HubScreens()
{
    _autoplay.Stop();
    _open.Stop();
    // What was built here reads the art and settings kept here: it goes first. The world holder
    // stands under the hubs once they are built.
    Node* built[] = {_screensRoot, _hubs ? _hubs : _worldHolder, _artHolder};
    // Before Build has run, _screensRoot and _hubs are null, so the world holder is destroyed by
    // itself. Afterwards it goes with _hubs. A node already being destroyed is skipped, so it is
    // not destroyed twice.
    for (Node* node : built) {
        if (node && !node->IsDestroying()) {
            _scene.DestroyImmediate(*node);
        }
    }
}

void HubScreens::ConfigureProgress(LevelManager& levels)
{
    levels.worldHolder = _worldHolder;
    LevelHubFactory* factory = _factory.get();
    levels.onSpawnHub = [factory, &levels](WorldInstance& world) { factory->Spawn(world, levels.worldHolder); };
}

// The order matters: the select screens come first, then the world hub attached to them, then the
// front screens, whose kit and pause button the game screen uses. The screen manager is last, when
// the screens it registers exist.
void HubScreens::Build(GameScene& game, engine::IPlatform& platform)
{
    _game = &game;
    BoardStage& stage = game.Stage();
    engine::Camera& camera = stage.Camera();
    _raycaster = &camera.GetNode().Add<engine::PhysicsRaycaster>();
    auto& dispatcher = _scene.Service<engine::PointerDispatcher>();
    // Lets presses reach objects in the world, such as level tiles: the screen point becomes a
    // camera ray, and the node it hits is returned with its distance. No hit gives nullopt.
    dispatcher.AddWorldRaycaster([this, &camera](const glm::vec2& point) -> std::optional<engine::WorldHit> {
        const engine::Ray ray = camera.ScreenPointToRay(point);
        engine::RaycastHit hit;
        if (Node* node = _raycaster->Raycast(ray.origin, ray.direction, &hit)) {
            return engine::WorldHit{node, hit.distance};
        }
        return std::nullopt;
    });

    Node& screensRoot = _scene.CreateNode("Screens", stage.root);
    Node& viewParent = _scene.CreateNode("Hubs", stage.root);
    _screensRoot = &screensRoot;
    _hubs = &viewParent;
    // Scaling the parent shrinks all hubs below it, so a world position worked out from the art's
    // unscaled sizes needs the same factor, as in Autoplay.
    viewParent.SetLocalScale(glm::vec3(kHubScale));
    _select = BuildSelectScreens(screensRoot, viewParent, camera, *_raycaster);
    _select.levelSelect->cameraHolder = stage.cameraHolder;
    // The sea's ripples pan with the hubs.
    auto& water = stage.Sea().GetNode().AddWith<OffsetWater>([&stage](OffsetWater& w) { w.water = &stage.Sea(); });
    // Both select screens share this one component, so the ripples have a single source of offset
    // whichever screen is moving.
    _select.worldSelect->offsetWater = &water;
    _select.levelSelect->offsetWater = &water;
    // The holder from the constructor is moved under the hub view instead of being replaced. A hub
    // already built in it comes along, and the level manager's pointer to it stays valid for later
    // spawns.
    _worldHolder->SetParent(_select.worldHolder, false);
    _select.worldHolder = _worldHolder;

    const WorldHubLayout worlds = WorldHubLayoutOf(_catalogue.worldHub, game.Levels().settings.Worlds());
    _worldHub = &BuildWorldHub(*_select.hubView, worlds, _art, _worldHubSettings);
    AttachWorldHub(_select, *_worldHub, camera);
    _front = std::make_unique<FrontScreens>(_scene, screensRoot, platform, stage.cameraHolder, &stage.Fit(), &game.Characters().Tuko(),
                                            &game.Characters().Ruvo());
    // The game screen shows the persistent controls' pause button, which opens the pause screen.
    _gameScreen = &BuildGameScreen(_front->Kit(), screensRoot,
                                   {&camera, stage.cameraHolder, &stage.Fit(), _front->Controls()._pauseButton, false});
    _gameCharacters = std::make_unique<GameScreenCharacterStage>(game.Characters());
    _gameScreen->characters = _gameCharacters.get();
    // Ruvo's clutter mischief presses the eye button as the player would.
    game.Characters().Manager().eyeButtonPressed = [screen = _gameScreen](bool byRuvo) { screen->OnEyeButtonPressed(byRuvo); };
    // The level is entered before the transition starts, so progress and theme are already set
    // when the game screen comes up. A level that belongs to no world gets the default theme and
    // world id 0.
    _select.levelSelect->onLevelReady = [this](const LevelData& level) {
        const LevelInfo info = _game->Levels().GetLevelInfo(level.Id());
        const WorldData* world = info.World ? _catalogue.FindWorld(info.World->Id) : nullptr;
        _game->EnterLevel(level.Id(), world ? world->theme : _catalogue.defaultTheme, world ? world->id : 0);
        _manager->Transition(UIScreenId::LevelSelect, UIScreenId::Game);
    };
    // The hubs' camera is the stage's: the item collected flies to it, and its world's story
    // follows.
    const auto hookUp = [this, &camera, &game](LevelHub& hub) {
        hub.worldCamera = &camera;
        AddHubCharacters(hub, game.Characters().Cast());
        hub.showStory = [this](const std::string& story) { _front->TellStory(*_manager, story); };
    };
    // This covers hubs built from now on. One spawned before Build missed the callback, so the
    // current hub, if there is one, is hooked up by hand below.
    _factory->onBuilt = hookUp;
    if (LevelHub* current = game.Levels().CurrentHub()) {
        hookUp(*current);
    }

    // Registers every screen under the root as it starts, and shows the controls and the title.
    _manager = &screensRoot.AddWith<UIScreenManager>([&platform](UIScreenManager& manager) { manager.platform = &platform; });
}

// A request for the title needs no link, since the manager shows the title by itself as it starts.
void HubScreens::Open(UIScreenId screen)
{
    if (screen != UIScreenId::Title) {
        _open = _scene.Loop().GetSequencer().Start(OpenFromTitle(screen));
    }
}

// The group is chosen before the link starts, so the story screen has it by the time it is shown.
void HubScreens::OpenStory(StorySlideGroup group)
{
    _front->ChooseStory(group);
    Open(UIScreenId::Story);
}

engine::Sequence HubScreens::OpenFromTitle(UIScreenId screen)
{
    // The manager registers the screens and shows the title as it starts, on the first frame;
    // the link follows it.
    co_await engine::Until([this] {
        // The title is null until the manager has registered it. Any state but HideFinish counts
        // as up, so the link may leave while the title is still appearing.
        const UIScreen* title = _manager->GetScreen(UIScreenId::Title);
        return title && title->State() != TransitionState::HideFinish;
    });
    _manager->Transition(UIScreenId::Title, screen);
}

// Also true while the game screen is appearing or going away, since only HideFinish counts as not
// playing. Before Build it is false.
bool HubScreens::Playing() const { return _gameScreen && _gameScreen->State() != TransitionState::HideFinish; }

void HubScreens::StartTitleAutoplay() { _autoplay = _scene.Loop().GetSequencer().Start(TitleAutoplay()); }

// Walks from the title to world selection by tapping whatever is on top, then goes back out
// through the quit question. The exit value becomes 0 if that path works and 1 if a step gets
// stuck.
engine::Sequence HubScreens::TitleAutoplay()
{
    engine::FrameLoop& loop = _scene.Loop();
    // This subscription does not end by itself, so the token is kept and given back both in stuck
    // and before the final tap.
    const auto token = _manager->ScreenBecameActive.SubscribeUnscoped([](UIScreenId id) {
        std::printf("screen %s\n", ToString(id));
        std::fflush(stdout);
    });
    const auto settled = [this] { return !_manager->IsInteractionBlocked() && _manager->ActiveTransitionCount() == 0; };
    // Quit asks the loop to end but does not leave this coroutine, so a caller with steps still
    // ahead follows it with co_return.
    const auto stuck = [this, &loop, token](const char* reason) {
        _manager->ScreenBecameActive.Unsubscribe(token);
        std::fprintf(stderr, "tuko: %s\n", reason);
        _autoplayExit = 1;
        loop.Quit();
    };
    const engine::Camera& camera = _game->Stage().Camera();
    // Two minutes on the loop's clock for the whole way to world selection, checked once per
    // round.
    const double giveUp = loop.GetClock().Time() + 120.0;
    while (_manager->ActiveScreenId() != UIScreenId::WorldSelect) {
        if (loop.GetClock().Time() > giveUp) {
            stuck("world selection never came after the title");
            co_return;
        }
        co_await engine::Until(settled);
        co_await engine::Seconds(0.4f);
        // The last active screen is taken as the one on top. It can differ from ActiveScreenId, so
        // the two are asked separately.
        const UIScreen* top = _manager->ActiveScreens().empty() ? nullptr : _manager->ActiveScreens().back();
        if (top && top->Id() == UIScreenId::Tutorial) {
            // The lesson says where to tap; while it says nothing, it is busy.
            const auto* tutorial = dynamic_cast<const TutorialScreen*>(_manager->GetScreen(UIScreenId::Tutorial));
            const std::vector<glm::vec2> taps = tutorial ? tutorial->SuggestedTaps() : std::vector<glm::vec2>{};
            if (!taps.empty()) {
                TapScreen(taps.front());
            }
        } else if (_manager->ActiveScreenId() != UIScreenId::WorldSelect) {
            // The title, the story and the victory popup each listen for a press anywhere on them.
            const glm::vec3 centre = camera.ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
            TapScreen({centre.x, centre.y});
        }
    }

    // And out again as the back key goes: world selection, the title, its quit question.
    for (const UIScreenId expected : {UIScreenId::Title, UIScreenId::Quit}) {
        co_await engine::Until(settled);
        co_await engine::Seconds(0.4f);
        _manager->TryGoBack();
        // Gives the transition time to begin; otherwise settled could still be true from before
        // the back step and the check would read the old screen.
        co_await engine::Seconds(0.1f);
        co_await engine::Until(settled);
        if (_manager->ActiveScreens().empty() || _manager->ActiveScreens().back()->Id() != expected) {
            stuck("back did not lead from world selection to the title and its quit question");
            co_return;
        }
    }
    auto* quit = dynamic_cast<QuitScreen*>(_manager->GetScreen(UIScreenId::Quit));
    auto* canvas = quit ? quit->GetNode().Get<engine::Canvas>() : nullptr;
    auto* yes = quit && quit->_yesButton ? quit->_yesButton->GetNode().Get<engine::RectTransform>() : nullptr;
    if (!canvas || !yes) {
        stuck("the quit question has no yes button");
        co_return;
    }
    // The layout is brought up to date first, so that the rectangle read next is the current one.
    canvas->UpdateLayout();
    // The middle of the button is half the sum of its corners: from -80, -20 to 80, 20 gives 0, 0.
    // The matrix then takes it to output coordinates, with w at 1 so that the translation counts.
    const glm::vec4 centre = canvas->LocalToOutput(yes->GetNode()) * glm::vec4((yes->RectMin() + yes->RectMax()) * 0.5f, 0.0f, 1.0f);
    _manager->ScreenBecameActive.Unsubscribe(token);
    // Set before the tap, because the loop may end without this coroutine ever resuming. If the
    // game is still running after the wait, stuck turns it back to 1.
    _autoplayExit = 0;
    TapScreen({centre.x, centre.y});
    // Yes quits the game after its little grow; the loop ends before this wait does.
    co_await engine::Seconds(10.0f);
    stuck("yes on the quit question did not quit");
}

void HubScreens::StartAutoplay() { _autoplay = _scene.Loop().GetSequencer().Start(Autoplay()); }

// Sends press and release at the same point, one right after the other, through the dispatcher
// that real pointer events use, so a tap exercises the same path as a player's.
void HubScreens::TapScreen(glm::vec2 point)
{
    auto& dispatcher = _scene.Service<engine::PointerDispatcher>();
    dispatcher.Process({engine::PointerAction::Press, 0, point, {}});
    dispatcher.Process({engine::PointerAction::Release, 0, point, {}});
}

// Plays one level from the hub on show: clears the hub tutorial, taps the first unlocked tile,
// solves the board by hints, returns and checks the tile. The exit value is 3 if the board was not
// solved in time, otherwise 0 or 1 by whether the tile shows as completed.
engine::Sequence HubScreens::Autoplay()
{
    engine::FrameLoop& loop = _scene.Loop();
    LevelSelectScreen& select = *_select.levelSelect;
    auto settled = [this, &select] {
        return select.State() == TransitionState::ShowFinish && !_manager->IsInteractionBlocked() && _manager->ActiveTransitionCount() == 0;
    };
    co_await engine::Until(settled);
    const engine::Camera& camera = _game->Stage().Camera();
    // The hub tutorial's sentences move on with a press anywhere.
    while (select.tutorialPressListener && select.tutorialPressListener->ActiveSelf()) {
        co_await engine::Seconds(0.5f);
        co_await engine::Until(settled);
        const glm::vec3 centre = camera.ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
        TapScreen({centre.x, centre.y});
        // Leaves time for the tap to take effect before the listener is looked at again, so a
        // finished tutorial does not get one tap too many.
        co_await engine::Seconds(0.2f);
    }
    // Tiles are found by ray, so a settled screen is not enough: the raycaster must be enabled too
    // before one is tapped.
    co_await engine::Until([this, settled] { return settled() && _raycaster->Enabled(); });
    LevelHub* hub = _game->Levels().CurrentHub();
    LevelTile* open = nullptr;
    for (LevelTile* tile : hub ? hub->levelTiles : std::vector<LevelTile*>{}) {
        // Keeps the first match and ignores later ones: with tiles completed, unlocked, unlocked,
        // the second is chosen. Without a hub the list is empty and open stays null.
        open = !open && tile->GetTileState() == TileState::Unlocked ? tile : open;
    }
    if (!open) {
        std::fprintf(stderr, "tuko: the hub has no open level to play\n");
        loop.Quit();
        co_return;
    }
    // The id is kept, not the tile, because the hub is looked up afresh after the game and its
    // tiles are then matched by id.
    const std::int32_t levelId = open->LevelData()->Id();
    std::printf("tuko: playing level %d from its hub\n", levelId);
    std::fflush(stdout);
    co_await engine::Seconds(0.5f);
    // Aims at the top face of the tile, not its origin. With a tile height of 0.5 the point lies
    // 0.4 above the node, as the hub's scale applies.
    const glm::vec3 top = camera.WorldToScreenPoint(open->GetNode().Position() + glm::vec3(0.0f, _art.tileHeight * kHubScale, 0.0f));
    TapScreen({top.x, top.y});
    co_await engine::Until([this] { return Playing() && _game->Stage().Board().FullyShown(); });
    // The fixed seed gives the solver the same random sequence on every run.
    std::minstd_rand random(20261224u);
    // The solver gets 900 seconds on the loop's clock. Coming back from it does not mean success,
    // so the controller is asked next.
    co_await SolveByHints(_game->Stage(), loop, loop.GetClock().Time() + 900.0, random);
    if (!_game->Stage().Controller().IsSolved()) {
        std::fprintf(stderr, "tuko: level %d was not solved within the time allowed\n", levelId);
        _autoplayExit = 3;
        loop.Quit();
        co_return;
    }
    // The victory popup comes over the solved board; a tap on it leads back to the hub.
    const UIScreen* victory = _manager->GetScreen(UIScreenId::Victory);
    co_await engine::Until([victory] { return victory->State() == TransitionState::ShowFinish; });
    co_await engine::Seconds(1.0f);
    const glm::vec3 middle = camera.ViewportToScreenPoint({0.5f, 0.5f, 0.0f});
    TapScreen({middle.x, middle.y});
    // Playing turns false only once the game screen is fully hidden, and settled needs the level
    // select fully shown, so the tiles are not read in the middle of the return.
    co_await engine::Until([this, settled] { return !Playing() && settled(); });
    hub = _game->Levels().CurrentHub();
    for (LevelTile* tile : hub ? hub->levelTiles : std::vector<LevelTile*>{}) {
        if (tile->LevelData()->Id() == levelId) {
            _autoplayExit = tile->GetTileState() == TileState::Completed ? 0 : 1;
        }
    }
    if (_autoplayExit != 0) {
        std::fprintf(stderr, "tuko: level %d is not shown completed on its hub\n", levelId);
    }
    loop.Quit();
}

}  // namespace tuko::app
