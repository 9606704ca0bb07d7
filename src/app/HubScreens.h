#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Sequencer.h"
#include "engine/core/Subscription.h"
#include "progression/hubs/HubArt.h"
#include "progression/hubs/LevelHubFactory.h"
#include "progression/select/SelectScreensBuilder.h"
#include "screens/StorySlideGroup.h"
#include "ui/UIScreenId.h"

namespace tuko {

class GameScreen;
class GameScreenCharacterStage;
class LevelManager;
class ThemeLibrary;
class UIScreenManager;
class WorldHub;
struct GameCatalogue;
struct LevelData;
namespace engine {
class IPlatform;
class Material;
class Node;
class PhysicsRaycaster;
class Scene;
}  // namespace engine

namespace app {

class FrontScreens;
class GameScene;

// The world hub, the level hubs, the two select screens and the game screen in the game's
// scene, with the screens around them (FrontScreens). Made before the game scene (the level
// manager builds its first hub as it starts), finished after it. A level started on a hub is
// played on the game screen, and its victory popup leads back to the level select screen.
class HubScreens {
public:
    HubScreens(engine::Scene& scene, const GameCatalogue& catalogue, const ThemeLibrary& library);
    HubScreens(const HubScreens&) = delete;
    HubScreens& operator=(const HubScreens&) = delete;
    ~HubScreens();

    // Give to the level manager before its creation step.
    void ConfigureProgress(LevelManager& levels);
    // Once the game scene stands: the screens, the world hub and taps through the world camera.
    void Build(GameScene& game, engine::IPlatform& platform);

    // The manager opens on the title; any other screen is reached from there, as a deep link.
    void Open(UIScreenId screen);
    // The story screen, telling that group, reached from the title the same way.
    void OpenStory(StorySlideGroup group);

    // Plays the first open level of the hub on screen as a player would: moves the hub tutorial
    // on, taps the tile, solves the board by hints and waits for the hub to return. Quits the
    // loop at the end; the exit status says whether the tile came back completed.
    void StartAutoplay();
    // From the title as a player would: taps it, and the story, the lesson (where it points) and
    // its victory if they come, until world selection shows; then back to the title, back to its quit question, and yes. Prints each
    // screen as it becomes active; the exit status says whether the whole road was travelled.
    void StartTitleAutoplay();
    int AutoplayExitCode() const { return _autoplayExit; }

    UIScreenManager& Screens() const { return *_manager; }
    const SelectScreens& Select() const { return _select; }
    WorldHub& Worlds() const { return *_worldHub; }
    GameScreen& Game() const { return *_gameScreen; }
    // A level is on the board now (the hubs are away).
    bool Playing() const;

private:
    engine::Sequence Autoplay();
    engine::Sequence TitleAutoplay();
    engine::Sequence OpenFromTitle(UIScreenId screen);
    void TapScreen(glm::vec2 point);

    engine::Scene& _scene;
    const GameCatalogue& _catalogue;
    const ThemeLibrary& _library;
    engine::Node* _artHolder = nullptr;
    engine::Node* _worldHolder = nullptr;
    engine::Node* _screensRoot = nullptr;
    engine::Node* _hubs = nullptr;
    HubArt _art;
    std::shared_ptr<engine::Material> _sceneryMaterial;
    std::unique_ptr<LevelHubFactory> _factory;
    WorldHubSettings _worldHubSettings;
    SelectScreens _select;
    std::unique_ptr<FrontScreens> _front;
    WorldHub* _worldHub = nullptr;
    UIScreenManager* _manager = nullptr;
    engine::PhysicsRaycaster* _raycaster = nullptr;
    GameScene* _game = nullptr;
    GameScreen* _gameScreen = nullptr;
    std::unique_ptr<GameScreenCharacterStage> _gameCharacters;
    engine::SequenceHandle _autoplay;
    engine::SequenceHandle _open;
    int _autoplayExit = 1;
};

}  // namespace app
}  // namespace tuko
