#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "board/BoardStageSettings.h"
#include "board/GameInterfaceSettings.h"
#include "board/GameTileSettings.h"
#include "ui/SpatialTransitionableSettings.h"

namespace tuko {

class FitCanvasToCamera;
class GameController;
class GameInterface;
class GameLoop;
class GameTile;
class ShoreLine;
class TileAgentController;
struct AllowedRewardsData;
struct ThemeData;

namespace engine {
class Camera;
class DirectionalLight;
class Node;
class ParticleSystem;
class RectTransform;
class Scene;
class WaterSurface;
}  // namespace engine

// Everything a board needs around it in a scene: the frame tick, the game controller, the
// board interface with its settings and tile templates, the camera rig at its rest pose
// (pitch 55°), the sun, the sea, and the canvases with the fit that scales the island to the
// view. The game's own scene and the tests build the same stage.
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
    TileAgentController& TileAgents() const { return *_agents; }
    engine::Camera& Camera() const { return *_camera; }
    engine::WaterSurface& Sea() const { return *_sea; }
    // Keeps the island framed; give it the platform so it follows the safe area.
    FitCanvasToCamera& Fit() const { return *_fit; }

    // The look for the next board: its models and rewards, the sea and the sky.
    void SetTheme(const ThemeData& theme, const AllowedRewardsData* allowedRewards);

    // Where a tile's top centre appears on screen, in pixels.
    glm::vec2 ScreenPointOf(const GameTile& tile) const;

    // Read while the stage is built.
    const BoardStageSettings stageSettings;
    GameTileSettings tileSettings = GameTileSettings::Authored();
    GameInterfaceSettings boardSettings = GameInterfaceSettings::Authored();
    SpatialTransitionableSettings tileShow;
    SpatialTransitionableSettings ringShow;

    engine::Node* root = nullptr;
    engine::Node* world = nullptr;  // scaled by the fit: the sea and the island
    engine::Node* island = nullptr;
    engine::Node* tileHolder = nullptr;
    engine::Node* boardCenter = nullptr;
    engine::Node* rotateHolder = nullptr;
    engine::Node* cameraHolder = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::RectTransform* worldCanvas = nullptr;
    engine::RectTransform* characterCanvas = nullptr;
    engine::RectTransform* overlayCanvas = nullptr;

private:
    engine::Scene& _scene;
    GameLoop* _gameLoop = nullptr;
    GameController* _controller = nullptr;
    GameInterface* _board = nullptr;
    TileAgentController* _agents = nullptr;
    engine::Camera* _camera = nullptr;
    FitCanvasToCamera* _fit = nullptr;
    engine::WaterSurface* _sea = nullptr;
    ShoreLine* _shore = nullptr;
    const ThemeData* _theme = nullptr;
};

}  // namespace tuko
