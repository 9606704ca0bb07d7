#include "app/GameScene.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/characters/CharacterAnimations.h"
#include "content/data/CatalogueData.h"
#include "content/sounds/SynthesizedAudio.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/IPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/SystemManager.h"
#include "progression/CatalogueWorlds.h"
#include "progression/LevelManager.h"
#include "progression/select/LevelSelectScreen.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "screens/FrontScreens.h"
#include "screens/GameScreen.h"
#include "screens/ScreenSet.h"
#include "screens/TutorialScreen.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "services/LanguageManager.h"
#include "ui/FitCanvasToCamera.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"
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
                     const GameCatalogue& catalogue, const ThemeLibrary& library)
    : GameScene(scene, loop, platform, store, catalogue, library, content::StartSynthesizingAudio())
{
}

GameScene::GameScene(engine::Scene& scene, engine::FrameLoop& loop, engine::IPlatform& platform, engine::PreferenceStore& store,
                     const GameCatalogue& catalogue, const ThemeLibrary& library, std::future<AudioEventPlayerSettings> sounds)
    : _scene(scene), _catalogue(catalogue), _library(library)
{
    GameConfig::Use(scene, store);
    // Before the level manager: it builds its first hub as it starts.
    _screens = std::make_unique<ScreenSet>(scene, catalogue, library);
    Node& managers = scene.CreateNode("Managers");

    _display = std::make_unique<DisplaySettings>(loop, platform, scene.Service<engine::RenderSettings>());
    _system = &scene.CreateNode("System Manager", &managers).AddWith<SystemManager>([](SystemManager&) {}, _display.get());
    _language = &scene.CreateNode("Language Manager", &managers).AddWith<LanguageManager>([](LanguageManager&) {});
    _worlds = MakeWorldCatalogue(catalogue, [&library](std::int32_t worldId) { return library.AllowedRewards(worldId); });
    _levels = &scene.CreateNode("Level Manager", &managers).AddWith<LevelManager>(
        [this](LevelManager& levels) { _screens->ConfigureProgress(levels); },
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

    _audioSettings = std::make_unique<AudioEventPlayerSettings>(sounds.get());
    _audio = &scene.CreateNode("Audio Event Player", &managers).AddWith<AudioEventPlayer>([this](AudioEventPlayer& player) {
        player.settings = _audioSettings.get();
    });

    // Last, so the screen manager starts after the audio: it shows the controls and the title.
    _stage->Fit().platform = &platform;
    _screens->Build(*_stage, *_levels, *_characters, platform);
    _screens->Select().levelSelect->onLevelReady = [this](const LevelData& level) {
        const LevelToPlay play = CatalogueLevel(level);
        EnterLevel(level.Id(), play.themeId, play.worldId);
        ScreenManager().Transition(UIScreenId::LevelSelect, UIScreenId::Game);
    };
    // The screens take presses and drags through the scene's dispatcher. Keys reach them
    // through the screen manager's keyboard focus (the buttons, the board's cursor, back, and P
    // and H on the game screen); the lesson's hint button answers H too, once the lesson asks.
    auto& dispatcher = scene.Service<engine::PointerDispatcher>();
    _pointer = platform.Pointer.Subscribe([&dispatcher](const engine::PointerEvent& e) { dispatcher.Process(e); });
    _keys = platform.KeyDown.Subscribe([this](engine::Key key) {
        UIScreenManager& manager = ScreenManager();
        auto* tutorial = dynamic_cast<TutorialScreen*>(manager.GetScreen(UIScreenId::Tutorial));
        if (key == engine::Key::H && tutorial && tutorial->State() == TransitionState::ShowFinish && !manager.IsInteractionBlocked()) {
            tutorial->OnHintButtonPressed();
        }
    });
}

GameScene::~GameScene()
{
    _link.Stop();
    // The screens read the managers and the stage: they go first, with what they scheduled.
    _screens.reset();
    EventScheduler::Clear();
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

UIScreenManager& GameScene::ScreenManager() const { return _screens->Manager(); }

LevelToPlay GameScene::CatalogueLevel(const LevelData& level) const
{
    const LevelInfo info = _levels->GetLevelInfo(level.Id());
    const WorldData* world = info.World ? _catalogue.FindWorld(info.World->Id) : nullptr;
    return {level.GetParameters(), world ? world->theme : _catalogue.defaultTheme, world ? world->id : 0};
}

bool GameScene::TitleUp() const
{
    const UIScreen* title = ScreenManager().GetScreen(UIScreenId::Title);
    return title && title->State() != TransitionState::HideFinish;
}

void GameScene::OpenScreen(UIScreenId screen)
{
    if (screen != UIScreenId::Title) {
        _link = _scene.Loop().GetSequencer().Start(OpenFromTitle(screen));
    }
}

bool GameScene::OpenLevelSelect(std::int32_t worldId)
{
    for (const WorldRecord* record : _levels->settings.Worlds()) {
        if (record->Id == worldId) {
            _levels->SpawnWorld(*record);
            OpenScreen(UIScreenId::LevelSelect);
            return true;
        }
    }
    return false;
}

void GameScene::OpenStory(StorySlideGroup group)
{
    _screens->Front().ChooseStory(group);
    OpenScreen(UIScreenId::Story);
}

engine::Sequence GameScene::OpenFromTitle(UIScreenId screen)
{
    // The manager registers the screens and shows the title as it starts, on the first frame.
    co_await engine::Until([this] { return TitleUp(); });
    UIScreenManager& manager = ScreenManager();
    if (screen == UIScreenId::Settings) {
        // As a player reaches it: from world selection, which back then returns to.
        manager.Transition(UIScreenId::Title, UIScreenId::WorldSelect);
        const UIScreen* worlds = manager.GetScreen(UIScreenId::WorldSelect);
        co_await engine::Until([worlds] { return worlds->State() == TransitionState::ShowFinish; });
        manager.Transition(UIScreenId::WorldSelect, UIScreenId::Settings);
        co_return;
    }
    manager.Transition(UIScreenId::Title, screen);
}

void GameScene::PlayLevel(const LevelToPlay& level, UIScreenId popup)
{
    _link = _scene.Loop().GetSequencer().Start(PrepareAndPlay(level, popup));
}

engine::Sequence GameScene::PrepareAndPlay(LevelToPlay level, UIScreenId popup)
{
    UIScreenManager& manager = ScreenManager();
    co_await engine::Until([&manager] { return manager.ActiveScreenId() != UIScreenId::None; });
    const LevelInfo info = _levels->GetLevelInfo(level.parameters.LevelId);
    const WorldInstance* current = _levels->CurrentWorld();
    if (info.World && (!current || current->World != info.World) && manager.ActiveScreenId() == UIScreenId::LevelSelect) {
        // The hub on show must not be replaced under it: back to world selection first, as a
        // player goes from one world to the next.
        manager.Transition(UIScreenId::LevelSelect, UIScreenId::WorldSelect);
        const UIScreen* worlds = manager.GetScreen(UIScreenId::WorldSelect);
        co_await engine::Until([&manager, worlds] { return worlds->State() == TransitionState::ShowFinish && manager.ActiveTransitionCount() == 0; });
    }
    EnterLevel(level.parameters.LevelId, level.themeId, level.worldId);
    // A member, not a local: the generator's callback may come after this sequence was stopped.
    _levelReady = false;
    _stage->Controller().Prepare(level.parameters, [this] { _levelReady = true; }, true);
    co_await engine::Until([this] { return _levelReady; });
    manager.Transition(manager.ActiveScreenId(), UIScreenId::Game);
    if (popup != UIScreenId::None) {
        co_await engine::Until([this] {
            const GameScreen& game = _screens->Game();
            return game.State() == TransitionState::ShowFinish && _stage->Board().FullyShown() && !game.IsPlayingIntroSequence();
        });
        manager.Show(popup);
    }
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
