#pragma once

namespace tuko {

class FitCanvasToCamera;
class GameScreen;
class ScreenKit;
class UIButton;
namespace engine {
class Camera;
class Node;
}  // namespace engine

// What the game screen drives in the scene around it.
struct GameScreenScene {
    engine::Camera* camera = nullptr;
    engine::Node* cameraHolder = nullptr;
    FitCanvasToCamera* fitToCamera = nullptr;
    // The persistent controls' pause button; without one the screen gets its own, unless it is
    // to have none (while there is no pause screen to open).
    UIButton* pauseButton = nullptr;
    bool ownPauseButton = true;
};

// The game screen laid out for a 540 x 960 portrait phone: the level label with its six
// difficulty marks at the top, the eye button bottom-left and the hint button bottom-right,
// inside the safe area, and under them a full-screen listener whose presses and drags go to the board.
GameScreen& BuildGameScreen(ScreenKit& kit, engine::Node& screensRoot, const GameScreenScene& scene);

}  // namespace tuko
