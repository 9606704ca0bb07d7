#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "board/GameInterfaceSettings.h"
#include "board/GameTileSettings.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

class GameController;
class GameInterface;
class GameLoop;
class GameTile;
struct AllowedRewardsData;
struct ThemeData;

namespace engine {
class Camera;
class DirectionalLight;
class Node;
class ParticleSystem;
class Scene;
class WaterSurface;
}  // namespace engine

// Everything a board needs around it in a scene: the frame tick, the game controller, the
// board interface with its settings and tile templates, the camera rig at its rest pose
// (pitch 55°), the sun and the sea. The game's own scene and the tests build the same stage.
class BoardStage {
public:
    // The board's theme when no theme manager runs, and the rewards its boards may draw
    // (none when null). Both must outlive the stage.
    BoardStage(engine::Scene& scene, const ThemeData& theme, const AllowedRewardsData* allowedRewards = nullptr);
    BoardStage(const BoardStage&) = delete;
    BoardStage& operator=(const BoardStage&) = delete;
    ~BoardStage();

    GameController& Controller() const { return *_controller; }
    GameInterface& Board() const { return *_board; }
    engine::Camera& Camera() const { return *_camera; }

    // The look for the next board: its models and rewards, the sea and the sky.
    void SetTheme(const ThemeData& theme, const AllowedRewardsData* allowedRewards);

    // Moves the camera back until the board and its rings fill the view (the game screen's
    // canvas fitting does this in the full game).
    void FrameBoard();
    // Where a tile's top centre appears on screen, in pixels.
    glm::vec2 ScreenPointOf(const GameTile& tile) const;

    GameTileSettings tileSettings = GameTileSettings::Authored();
    GameInterfaceSettings boardSettings = GameInterfaceSettings::Authored();
    SpatialTransitionableSettings tileShow;
    SpatialTransitionableSettings ringShow;

    engine::Node* world = nullptr;
    engine::Node* island = nullptr;
    engine::Node* tileHolder = nullptr;
    engine::Node* boardCenter = nullptr;
    engine::Node* rotateHolder = nullptr;
    engine::Node* cameraHolder = nullptr;
    engine::ParticleSystem* confetti = nullptr;

private:
    engine::Scene& _scene;
    GameLoop* _gameLoop = nullptr;
    GameController* _controller = nullptr;
    GameInterface* _board = nullptr;
    engine::Camera* _camera = nullptr;
    engine::WaterSurface* _sea = nullptr;
    const ThemeData* _theme = nullptr;
};

}  // namespace tuko
