#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"
#include "ui/UIScreen.h"

namespace tuko {

class BoardKeyboardCursor;
class FitCanvasToCamera;
class GameTile;
class GameScreenCharacters;
class Tile;
class TransitionableLabel;
class UIButton;
class UITouchListener;
struct GameScreenSettings;
struct LevelData;

namespace engine {
enum class Key;
class Camera;
class Image;
class Node;
}  // namespace engine

// The screen of a level being played. It starts the board as it shows, frames the camera for
// the characters' intro every few new games, shows the level label with its difficulty marks
// and the hint, eye and pause buttons, forwards presses and drags to the board, and hands over
// to the victory screen once the board is solved. Its hide waits until the board is down and
// every tile is back in its pool.
class GameScreen : public UIScreen {
public:
    GameScreen();
    ~GameScreen() override;

    // --- editor references ---
    engine::Camera* _camera = nullptr;
    UIButton* _hintButton = nullptr;
    UIButton* _eyeButton = nullptr;
    // Shown with the play buttons; its press belongs to whoever made it (the controls).
    UIButton* pauseButton = nullptr;
    TransitionableLabel* levelLabel = nullptr;
    Transitionable* difficultyIndicator = nullptr;
    // The six difficulty marks, drawn on the interface and tinted like the hub's marks.
    std::array<engine::Image*, 6> indicatorRenderers{};
    FitCanvasToCamera* fitToCamera = nullptr;
    engine::Node* cameraHolder = nullptr;
    // The full-screen listener whose presses and drags go to the board.
    UITouchListener* touchListener = nullptr;
    const GameScreenSettings* settings = nullptr;
    // Tuko and Ruvo; none plays without them.
    GameScreenCharacters* characters = nullptr;

    UIScreenId Id() const override { return UIScreenId::Game; }
    bool TryGoBack() override;

    void OnHintButtonPressed();
    // Bound to the eye button; Ruvo's clutter mischief calls it too. The argument does not
    // change what happens.
    void OnEyeButtonPressed(bool value = true);

    void OnGameScreenPressed(const engine::PointerData& data);
    void OnGameScreenDragBegin(const engine::PointerData& data);
    void OnGameScreenDragged(const engine::PointerData& data);
    void OnGameScreenDragEnd(const engine::PointerData& data);
    // Enter on the keyboard's tile cursor: a press on that tile.
    void OnBoardKeyPressed(GameTile& tile);
    // Keys the focus does not use: P pauses (and resumes), H asks for a hint, + and - zoom.
    void OnShortcut(engine::Key key);
    BoardKeyboardCursor* KeyboardCursor() const { return _keyboardCursor.get(); }

    void OnIntroSequenceFinished();
    void OnGameFinished();

    void ShowLevelLabel();
    void HideLevelLabel();

    bool IsPlayingIntroSequence() const { return _isPlayingIntroSequence; }
    std::int32_t NewGameCount() const { return _newGameCount; }
    std::int32_t PlayIntroSequenceInterval() const;

    // "{world}-{level}" for a level of the catalogue: the world's place in play order and the
    // level's place in its world, both counted from 1.
    static std::string LevelLabelText(std::int32_t worldNumber, std::int32_t levelNumber);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnShowStarted() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    void StartIntroCamera();
    void ShowPlayButtons();
    void SetClutterVisible(bool visible);
    void UnsubscribeBoard();
    void UnsubscribeIntro();

    Tile* _firstHintedTile = nullptr;
    Tile* _secondHintedTile = nullptr;
    Tile* _previousFirstHintedTile = nullptr;
    Tile* _previousSecondHintedTile = nullptr;
    bool _isPlayingIntroSequence = false;
    bool _isDragging = false;
    std::int32_t _newGameCount = 0;
    std::uint32_t _clutterLayer = 0;
    std::uint32_t _depthPrePassLayer = 0;

    std::uint32_t _finishedToken = 0;
    bool _finishedSubscribed = false;
    std::uint32_t _introToken = 0;
    bool _introSubscribed = false;
    std::uint32_t _hintToken = 0, _eyeToken = 0;
    std::uint32_t _pressToken = 0, _dragBeginToken = 0, _dragToken = 0, _dragEndToken = 0;
    std::unique_ptr<BoardKeyboardCursor> _keyboardCursor;
    engine::Subscription _shortcuts;
};

}  // namespace tuko
