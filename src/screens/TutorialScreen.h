#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/canvas/PointerHandler.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Subscription.h"
#include "foundation/HexCoordinates.h"
#include "screens/TutorialArrow.h"
#include "screens/TutorialTextPanel.h"
#include "ui/UIScreen.h"

namespace tuko {

namespace engine {
class Canvas;
class Node;
}  // namespace engine
class BoardKeyboardCursor;
class Character;
class GameInterface;
class GameTile;
class UIButton;
class UITouchListener;

// The first-launch lesson on the tutorial board. Tuko explains one thing at a time in a fading
// panel, arrows point at what to look at or tap, and the board takes presses only on the cells
// the current step allows (others shake). The lesson runs through the hint button and ends when
// the board is solved and the last text tapped away; it leaves through the victory popup, which
// marks the tutorial done. Back does nothing here.
//
// _tutorialStep counts the texts put up so far, so it is the index of the next one:
//   1  text 0, hello          any press -> the first waterway's two ends, pointed at
//   2  text 1, the waterway   any press -> the first tile of the hint pair to pick
//   3  text 2, pick it        that tile -> the second one, to swap with
//   4  text 3, swap           that tile -> the pair swaps
//   5  text 4, nice work      any press -> the first two locked tiles, pointed at
//   6  text 5, locked tiles   any press -> the hint button
//   7  text 6, the hint       the button -> the hinted pair, the only cells open
//   8  text 7, swap them      the board solved
//   9  text 8, well done      any press -> camera down, then the victory popup
class TutorialScreen : public UIScreen {
public:
    TutorialScreen();
    ~TutorialScreen() override;

    // --- editor references ---
    TutorialTextPanel _panel;
    UIButton* _hintButton = nullptr;
    // The arrows and the text panel; drawn from the show start to the hide finish.
    engine::Canvas* overlayCanvas = nullptr;
    Character* _tuko = nullptr;
    Character* _ruvo = nullptr;
    TutorialArrow* _arrow = nullptr;
    TutorialArrow* _arrowFlipped = nullptr;
    // The camera mount, raised while the lesson runs.
    engine::Node* _camera = nullptr;
    // The full-screen listener whose presses drive the lesson.
    UITouchListener* touchListener = nullptr;

    // --- tuning ---
    float _cameraHeightOffset = 3.0f;
    float _cameraEaseDuration = 1.0f;
    engine::AnimationCurve _cameraEase = engine::AnimationCurve::EaseInOut();
    // From the fully shown screen to the camera's rise.
    float _startDelay = 1.0f;

    UIScreenId Id() const override { return UIScreenId::Tutorial; }
    // The lesson cannot be left with the back key.
    bool TryGoBack() override { return false; }

    void OnGameScreenPressed(const engine::PointerData& data);
    // Enter on the keyboard's tile cursor: the same lesson step as a press on that tile.
    void OnBoardKeyPressed(GameTile& tile);
    BoardKeyboardCursor* KeyboardCursor() const { return _keyboardCursor.get(); }
    void OnHintButtonPressed();
    // The board's solved wave is halfway.
    void OnGameFinished();

    // Fades the current text out and the next one in; onTextHidden runs in between, onTextShown
    // once the new text is fully in (the step is interactive from then on). Input for this
    // screen is blocked meanwhile, and stays blocked when no text follows.
    void TutorialStep(std::function<void()> onTextHidden, std::function<void()> onTextShown);
    void EaseCamera(bool up, std::function<void()> onComplete);
    void ToggleArrow(bool value, TutorialArrow::ScreenTarget target = nullptr);
    void ToggleArrowFlipped(bool value, TutorialArrow::ScreenTarget target = nullptr);

    // Where a player should tap next, in order, in screen pixels (origin bottom-left): the
    // tiles the arrows point at, the hint button when it is asked for, or one point anywhere
    // when the step waits for any press. Empty while nothing should be tapped: the screen is
    // arriving or leaving, a text is changing, the board is busy, or the step waits for the
    // board. A driver taps the first point and asks again.
    std::vector<glm::vec2> SuggestedTaps() const;

    std::int32_t Step() const { return _tutorialStep; }
    // None accepts every cell; an empty list none.
    const std::optional<std::vector<HexCoordinates>>& TargetCoordinates() const { return _targetCoordinates; }
    const std::vector<GameTile*>& HighlightedTiles() const { return _highlighted; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

private:
    using BoardPress = std::function<GameTile*(GameInterface&, std::optional<std::span<const HexCoordinates>>)>;
    // A press on the board, by pointer or by key, as the current step takes it.
    void PressBoard(const BoardPress& press);
    // What each step does with its advancing input, and once its next text is in.
    void AdvanceOnPress();
    void PointAtWaterwayEnds();
    void PointAtFirstHintTile();
    void PointAtSecondHintTile(HexCoordinates cell);
    void PointAtLockedTiles();
    void PointAtHintButton();
    void Leave();

    void Highlight(GameTile* tile);
    void UnhighlightAll();
    void BlockInput(bool value);
    TutorialArrow::ScreenTarget TileTarget(const GameTile& tile) const;
    std::optional<glm::vec2> ScreenPointOf(HexCoordinates cell) const;
    std::optional<glm::vec2> HintButtonCentre() const;
    bool IsBlocked() const;

    std::int32_t _tutorialStep = 0;
    std::optional<std::vector<HexCoordinates>> _targetCoordinates;
    std::vector<GameTile*> _highlighted;
    // The tile the first hinted swap is made with.
    GameTile* _secondHintTile = nullptr;
    // The scheduler has no cancel: a start call fires only for the show that made it.
    std::uint32_t _showCount = 0;
    bool _blocked = false;
    engine::Subscription _finished;
    engine::Subscription _pressed;
    engine::Subscription _hintPressed;
    engine::Subscription _hintShown;
    std::unique_ptr<BoardKeyboardCursor> _keyboardCursor;
};

}  // namespace tuko
