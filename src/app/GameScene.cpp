#include "app/GameScene.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/characters/CharacterAnimations.h"
#include "content/data/CatalogueData.h"
#include "content/sounds/SynthesizedAudio.h"
#include "engine/core/FrameLoop.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/SystemManager.h"
#include "progression/CatalogueWorlds.h"
#include "progression/LevelManager.h"
#include "progression/themes/ThemeManager.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "services/LanguageManager.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentHost.h"
#include "world/characters/CharacterStage.h"

namespace tuko::app {
namespace {

using engine::Node;

// The sky behind the island is the colour of the open sea, so it blends with the sea's material
// during a theme change instead of jumping at its start.
class SkyFollowsSea : public engine::Component {
public:
    SkyFollowsSea(engine::Camera& camera, engine::WaterSurface& sea) : _camera(camera), _sea(sea) {}

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float /*deltaTime*/) override
    {
        if (const auto& material = _sea.GetMaterial()) {
            _camera.backgroundColor = material->color;
        }
    }

private:
    engine::Camera& _camera;
    engine::WaterSurface& _sea;
};

template <class T>
T& Required(Node* node)
{
    // The stage builds these nodes itself; a missing one is a programming error, not input.
    return *node->Get<T>();
}

}  // namespace

GameScene::GameScene(engine::Scene& scene, engine::FrameLoop& loop, engine::IPlatform& platform, engine::PreferenceStore& store,
                     const GameCatalogue& catalogue, const ThemeLibrary& library,
                     const std::function<void(LevelManager&)>& configureProgress)
    : _catalogue(catalogue), _library(library)
{
    GameConfig::Use(scene, store);
    Node& managers = scene.CreateNode("Managers");

    _display = std::make_unique<DisplaySettings>(loop, platform, scene.Service<engine::RenderSettings>());
    _system = &scene.CreateNode("System Manager", &managers).AddWith<SystemManager>([](SystemManager&) {}, _display.get());
    _language = &scene.CreateNode("Language Manager", &managers).AddWith<LanguageManager>([](LanguageManager&) {});
    _worlds = MakeWorldCatalogue(catalogue, [&library](std::int32_t worldId) { return library.AllowedRewards(worldId); });
    _levels = &scene.CreateNode("Level Manager", &managers).AddWith<LevelManager>(
        [&configureProgress](LevelManager& levels) {
            if (configureProgress) {
                configureProgress(levels);
            }
        },
        *_worlds);

    // The stage is the furniture the theme manager blends: its sea and its colour grading.
    const ThemeData* defaultTheme = library.DefaultTheme();
    _stage = std::make_unique<BoardStage>(scene, *defaultTheme, nullptr);
    auto& sea = Required<engine::WaterSurface>(_stage->world->Find("Sea"));
    auto& volume = Required<engine::PostProcessVolume>(_stage->root->Find("Post Process"));
    auto& transitionVolume = scene.CreateNode("Theme Transition Volume", _stage->root).Add<engine::PostProcessVolume>();
    transitionVolume.priority = volume.priority + 1;  // the old look fades out over the new one
    transitionVolume.SetEnabled(false);
    ThemeManagerSettings themeSettings;
    themeSettings.defaultTheme = defaultTheme;
    _themes = &scene.CreateNode("Theme Manager", &managers)
                   .AddWith<ThemeManager>([](ThemeManager&) {}, themeSettings, &sea, &volume, &transitionVolume);
    _stage->Camera().GetNode().Add<SkyFollowsSea>(_stage->Camera(), sea);
    _characterAnimations = std::make_unique<content::CharacterAnimations>();
    _characters = std::make_unique<CharacterStage>(scene, *_stage, *_characterAnimations);

    // Gulls, ducks and the like around the island, for boards whose rewards bring them.
    _worldAgentController = &scene.CreateNode("World Agent Controller", &managers)
                                 .AddWith<WorldAgentController>([](WorldAgentController& controller) {
                                     controller.settings._maxSimultaneousFlyingAgents = 2;
                                     controller.settings._maxSimultaneousWaterAgents = 2;
                                     controller.settings._flyingAgentInterval = 5.0f;
                                     controller.settings._waterAgentInterval = 4.0f;
                                 });
    _worldAgents = std::make_unique<WorldAgentHost>(*_worldAgentController);
    _stage->Board().worldAgents = _worldAgents.get();

    _audioSettings = std::make_unique<AudioEventPlayerSettings>(content::SynthesizedAudioSettings());
    _audio = &scene.CreateNode("Audio Event Player", &managers).AddWith<AudioEventPlayer>([this](AudioEventPlayer& player) {
        player.settings = _audioSettings.get();
    });
}

GameScene::~GameScene()
{
    // The board outlives this scene's helpers; it must not call into them after this.
    _stage->Board().worldAgents = nullptr;
    // Settings written without a flush (the last world entered) reach the disk on a clean exit.
    GameConfig::Save();
    GameConfig::UseInMemory();
}

const LevelData* GameScene::ContinueLevel() const
{
    const LevelData* first = _catalogue.tutorialLevel.get();
    if (first && !_levels->HasCompletedLevel(first->Id())) {
        return first;
    }
    for (const WorldData& world : _catalogue.worlds) {
        for (const auto& level : world.levels) {
            first = first ? first : level.get();
            if (!_levels->HasCompletedLevel(level->Id())) {
                return level.get();
            }
        }
    }
    return first;
}

void GameScene::EnterLevel(std::int32_t levelId, const std::string& themeId, std::int32_t worldId)
{
    if (const LevelInfo info = _levels->GetLevelInfo(levelId); info.LevelData) {
        // As the world and level select screens would: the level's hub, then the level.
        const WorldInstance* current = _levels->CurrentWorld();
        if (!current || current->World != info.World) {
            _levels->SpawnWorld(*info.World);
        }
        _levels->SetLastPlayedLevel(*info.LevelData);
    }
    const ThemeData* theme = _library.Theme(themeId);
    if (!theme) {
        theme = _library.DefaultTheme();
    }
    // The stage first: it swaps the sea at once, and the theme manager's blend then takes over.
    _stage->SetTheme(*theme, _library.AllowedRewards(worldId));
    _themes->SetActiveTheme(theme);
}

}  // namespace tuko::app
