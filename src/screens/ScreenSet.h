#pragma once

#include <memory>

#include "progression/hubs/HubArt.h"
#include "progression/hubs/LevelHubFactory.h"
#include "progression/select/SelectScreensBuilder.h"

namespace tuko {

class BoardStage;
class CharacterStage;
class FrontScreens;
class GameScreen;
class GameScreenCharacterStage;
class HubTile;
class LevelManager;
class ThemeLibrary;
class UIScreenManager;
class WorldHub;
struct GameCatalogue;
namespace engine {
class Camera;
class IPlatform;
class Material;
class Node;
class PhysicsRaycaster;
class Scene;
}  // namespace engine

// Every screen of the game under one root, with the hubs the select screens show: the world
// hub, the level hubs, the two select screens, the game screen, the persistent controls and the
// screens around them (FrontScreens), and the screen manager that registers them. Made before
// the level manager (which builds its first hub as it starts), built after the managers.
class ScreenSet {
public:
    // Hubs are drawn a little smaller than their cells' unit size, so a phone shows a good
    // stretch of the island while every tile stays well over a fingertip wide.
    static constexpr float HubScale = 0.8f;

    ScreenSet(engine::Scene& scene, const GameCatalogue& catalogue, const ThemeLibrary& library);
    ScreenSet(const ScreenSet&) = delete;
    ScreenSet& operator=(const ScreenSet&) = delete;
    ~ScreenSet();

    // Give to the level manager before its creation step.
    void ConfigureProgress(LevelManager& levels);
    // Once the managers stand: the screens, the world hub and taps through the world camera. The
    // manager added last registers the screens and shows the controls and the title as it starts.
    void Build(BoardStage& stage, LevelManager& levels, CharacterStage& characters, engine::IPlatform& platform);

    UIScreenManager& Manager() const { return *_manager; }
    const SelectScreens& Select() const { return _select; }
    WorldHub& Worlds() const { return *_worldHub; }
    GameScreen& Game() const { return *_gameScreen; }
    FrontScreens& Front() const { return *_front; }
    const HubArt& Art() const { return _art; }
    // Whether the world camera's raycaster takes taps now (off while a hub moves).
    bool TakesTaps() const;
    // A level is on the board now (the hubs are away).
    bool Playing() const;

private:
    // The keyboard reaches the tile as a stop of the screen's focus; Enter taps it.
    void AddKeyboardStop(HubTile& tile, const engine::Camera& camera, const engine::Node& screen);

    engine::Scene& _scene;
    const GameCatalogue& _catalogue;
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
    GameScreen* _gameScreen = nullptr;
    std::unique_ptr<GameScreenCharacterStage> _gameCharacters;
};

}  // namespace tuko
