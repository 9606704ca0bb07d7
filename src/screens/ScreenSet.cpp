/*
 * Assembles the hubs and screens and ties them to the stage, the level manager and the characters.
 * The work has a fixed order: the constructor makes the art and the settings of the worlds,
 * ConfigureProgress lets the level manager spawn hubs from them, and Build creates the screens and
 * moves the hub holder under the hub view. Taps go from the pointer dispatcher through the
 * camera's raycaster to a node, and keyboard stops end in a tile's own click handler. The
 * destructor removes the nodes while the settings they read still exist.
 */
#include "screens/ScreenSet.h"

#include "board/BoardStage.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueData.h"
#include "content/models/HubMeshes.h"
#include "content/themes/ThemeLook.h"
#include "engine/canvas/PointerDispatcher.h"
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
#include "progression/hubs/TransferTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/select/WorldSelectScreen.h"
#include "screens/ControlsScreen.h"
#include "screens/FrontScreens.h"
#include "screens/GameScreen.h"
#include "screens/GameScreenBuilder.h"
#include "screens/GameScreenCharacterStage.h"
#include "screens/ScreenKit.h"
#include "ui/UIScreenManager.h"
#include "ui/WorldFocusTarget.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterStage.h"
#include "world/characters/HubCharacters.h"
#include "world/scenery/OffsetWater.h"

namespace tuko {

using engine::Node;

ScreenSet::ScreenSet(engine::Scene& scene, const GameCatalogue& catalogue, const ThemeLibrary& library)
    : _scene(scene), _catalogue(catalogue)
{
    _artHolder = &scene.CreateNode("Hub Art");
    _art = HubArt::Plain(*_artHolder);
    // The scenery meshes carry their theme's colours.
    _sceneryMaterial = std::make_shared<engine::Material>("Hub Scenery", engine::ShaderKind::Lit, glm::vec4(1.0f));
    _factory = std::make_unique<LevelHubFactory>(_art);
    _worldHubSettings = MakeWorldHubSettings(_art);
    _worldHubSettings.islandMaterial = _sceneryMaterial;
    // Settings for the catalogue's worlds are filled in here, before ConfigureProgress lets a hub
    // be spawned from them. The island mesh serves the world hub and the scenery mesh that world's
    // level hub; both share one material because their colours are in the meshes.
    for (const WorldData& world : catalogue.worlds) {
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

ScreenSet::~ScreenSet()
{
    // What was built here reads the art and settings kept here: it goes first. The world holder
    // stands under the hubs once they are built.
    Node* built[] = {_screensRoot, _hubs ? _hubs : _worldHolder, _artHolder};
    // Members are destroyed only after this body, so the factory, settings and front screens are
    // still there while the nodes go. If Build never ran, the screens root is null and the world
    // holder is removed directly. Nodes already being destroyed are skipped.
    for (Node* node : built) {
        if (node && !node->IsDestroying()) {
            _scene.DestroyImmediate(*node);
        }
    }
}

void ScreenSet::ConfigureProgress(LevelManager& levels)
{
    levels.worldHolder = _worldHolder;
    LevelHubFactory* factory = _factory.get();
    // The holder is read from the level manager at each spawn, not captured, so hubs go wherever
    // worldHolder points at that moment.
    levels.onSpawnHub = [factory, &levels](WorldInstance& world) { factory->Spawn(world, levels.worldHolder); };
}

// Needs ConfigureProgress to have run and is meant to be called once. The order inside matters:
// the select screens supply the hub view, the front screens supply the kit and pause button for
// the game screen, and the screen manager comes last.
void ScreenSet::Build(BoardStage& stage, LevelManager& levels, CharacterStage& characters, engine::IPlatform& platform)
{
    engine::Camera& camera = stage.Camera();
    _raycaster = &camera.GetNode().Add<engine::PhysicsRaycaster>();
    auto& dispatcher = _scene.Service<engine::PointerDispatcher>();
    // A miss returns an empty result; a hit passes its distance along with the node.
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
    // Scales whatever hangs below, so sizes taken from the art must be multiplied by HubScale when
    // used in world space, as AddKeyboardStop does.
    viewParent.SetLocalScale(glm::vec3(HubScale));
    _select = BuildSelectScreens(screensRoot, viewParent, camera, *_raycaster);
    _select.levelSelect->cameraHolder = stage.cameraHolder;
    // The sea's ripples pan with the hubs.
    auto& water = stage.Sea().GetNode().AddWith<OffsetWater>([&stage](OffsetWater& w) { w.water = &stage.Sea(); });
    _select.worldSelect->offsetWater = &water;
    _select.levelSelect->offsetWater = &water;
    // The select builder made a holder of its own, but hubs are spawned under ours. Ours is hung
    // below that one first and only then takes its place in _select; the other way round, the
    // parent would be lost. The level manager's pointer stays valid throughout.
    _worldHolder->SetParent(_select.worldHolder, false);
    _select.worldHolder = _worldHolder;

    const WorldHubLayout worlds = WorldHubLayoutOf(_catalogue.worldHub, levels.settings.Worlds());
    _worldHub = &BuildWorldHub(*_select.hubView, worlds, _art, _worldHubSettings);
    AttachWorldHub(_select, *_worldHub, camera);
    for (WorldTile* tile : _worldHub->worldTiles) {
        AddKeyboardStop(*tile, camera, _select.worldSelect->GetNode());
    }
    // Must exist before the game screen, which is built with its kit and its pause button.
    _front = std::make_unique<FrontScreens>(_scene, screensRoot, platform, stage.cameraHolder, &stage.Fit(), &characters.Tuko(),
                                            &characters.Ruvo());
    // The game screen shows the persistent controls' pause button, which opens the pause screen.
    _gameScreen = &BuildGameScreen(_front->Kit(), screensRoot,
                                   {&camera, stage.cameraHolder, &stage.Fit(), _front->Controls()._pauseButton, false});
    _gameCharacters = std::make_unique<GameScreenCharacterStage>(characters);
    // A plain pointer; _gameCharacters keeps the ownership.
    _gameScreen->characters = _gameCharacters.get();
    // Ruvo's clutter mischief presses the eye button as the player would.
    characters.Manager().eyeButtonPressed = [screen = _gameScreen](bool byRuvo) { screen->OnEyeButtonPressed(byRuvo); };
    // The hubs' camera is the stage's: the item collected flies to it, and its world's story
    // follows.
    const auto hookUp = [this, &camera, &characters](LevelHub& hub) {
        hub.worldCamera = &camera;
        AddHubCharacters(hub, characters.Cast());
        // A hub may lack an enter or exit tile, so both are checked. The casts give the two tile
        // types a common one for the list.
        for (HubTile* tile : {static_cast<HubTile*>(hub.enterTile), static_cast<HubTile*>(hub.exitTile)}) {
            if (tile) {
                AddKeyboardStop(*tile, camera, _select.levelSelect->GetNode());
            }
        }
        for (LevelTile* tile : hub.levelTiles) {
            AddKeyboardStop(*tile, camera, _select.levelSelect->GetNode());
        }
        // _manager is still null when this is set up during Build; it is read only when a story is
        // told, which must be after Build.
        hub.showStory = [this](const std::string& story) { _front->TellStory(*_manager, story); };
    };
    // Reaches only hubs built from now on. A hub the level manager has already built is hooked up
    // by hand below, or it would have no camera, characters, keyboard stops or stories.
    _factory->onBuilt = hookUp;
    if (LevelHub* current = levels.CurrentHub()) {
        hookUp(*current);
    }

    // Registers every screen under the root as it starts, and shows the controls and the title.
    _manager = &screensRoot.AddWith<UIScreenManager>([&platform](UIScreenManager& manager) { manager.platform = &platform; });
}

void ScreenSet::AddKeyboardStop(HubTile& tile, const engine::Camera& camera, const engine::Node& screen)
{
    auto& stop = tile.GetNode().Add<WorldFocusTarget>();
    stop.camera = &camera;
    stop.screenNode = &screen;
    // In world units: HubScale times 0.9 makes 0.72 of the tile radius, a little inside the drawn
    // tile. The offset lifts the stop by the scaled tile height.
    stop.radius = _art.tileRadius * HubScale * 0.9f;
    stop.offset = glm::vec3(0.0f, _art.tileHeight * HubScale, 0.0f);
    // What a tap could reach: an open tile, fully shown, while the hub takes taps and its
    // tutorial is not talking.
    stop.canFocus = [this, &tile] {
        const Node* tutorial = _select.levelSelect->tutorialPressListener;
        return tile.GetTileState() != TileState::Locked && tile.State() == TransitionState::ShowFinish && TakesTaps()
               && !(tutorial && tutorial->ActiveInHierarchy());
    };
    // Runs the tile's own click handler with default pointer data, so Enter and a tap share one
    // path.
    stop.activate = [&tile] { tile.OnPointerClick({}); };
}

// False before Build, when there is no raycaster yet.
bool ScreenSet::TakesTaps() const { return _raycaster && _raycaster->Enabled(); }

// Stays true while the game screen is still hiding, and turns false only once that has finished.
// Before Build it is false.
bool ScreenSet::Playing() const { return _gameScreen && _gameScreen->State() != TransitionState::HideFinish; }

}  // namespace tuko
