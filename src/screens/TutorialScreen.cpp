/*
 * Runs a guided lesson on a live puzzle board as a counter that advances one text at a time.
 * Pointer and key presses both end in PressBoard, which either moves on at once or passes the
 * press to the board and checks the result against the tile the step asked for. TutorialStep does
 * the moving on: it blocks input, changes the text, raises the counter, then runs a hook that sets
 * glow, arrows and open cells. The hint button and the board's finish drive the same counter.
 * Hiding clears the pointers and waits for the board to stop.
 */
#include "screens/TutorialScreen.h"

#include <algorithm>
#include <span>
#include <utility>

#include "board/BoardKeyboardCursor.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/EventScheduler.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "screens/TutorialTexts.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"
#include "world/characters/Character.h"

namespace tuko {
namespace {

// The texts after which the step waits for a press anywhere.
bool WaitsForAnyPress(std::int32_t step) { return step == 1 || step == 2 || step == 5 || step == 6 || step == 9; }

// Steps pass nullptr for a hook they do not need, and calling an empty std::function throws.
void Call(const std::function<void()>& callback)
{
    if (callback) {
        callback();
    }
}

}  // namespace

// Defined here because the header only forward-declares BoardKeyboardCursor, and unique_ptr needs
// the full type wherever it may delete one.
TutorialScreen::TutorialScreen() = default;
TutorialScreen::~TutorialScreen() = default;

void TutorialScreen::OnCreate()
{
    UIScreen::OnCreate();
    _keyboardCursor = std::make_unique<BoardKeyboardCursor>(GetScene().Service<KeyboardFocus>(), GetNode(),
                                                            [this](GameTile& tile) { OnBoardKeyPressed(tile); });
    if (overlayCanvas) {
        overlayCanvas->SetEnabled(false);
    }
}

void TutorialScreen::OnStart()
{
    UIScreen::OnStart();
    if (touchListener) {
        _pressed = touchListener->Press.Subscribe([this](const engine::PointerData& data) { OnGameScreenPressed(data); });
    }
    if (_hintButton) {
        _hintPressed = _hintButton->Pressed.Subscribe([this] { OnHintButtonPressed(); });
    }
}

void TutorialScreen::OnDestroy()
{
    // The cursor's callback, the panel's callbacks and the camera's completion all capture this,
    // so they are dealt with while the screen is still whole.
    _keyboardCursor.reset();
    _panel.Forget();
    if (_camera) {
        engine::KillTweensOf(*_camera);
    }
    UIScreen::OnDestroy();
}

// --- showing and leaving ---

void TutorialScreen::OnShowStarted()
{
    _tutorialStep = 0;
    _secondHintTile = nullptr;
    ++_showCount;
    if (overlayCanvas) {
        overlayCanvas->SetEnabled(true);
    }
    UIScreen::OnShowStarted();
}

void TutorialScreen::OnShowFinished()
{
    UIScreen::OnShowFinished();
    if (GameInterface* board = GameInterface::Instance()) {
        // Subscribed before StartBoard, so a finish cannot come before there is anyone to hear it.
        // OnHideStarted drops the subscription and the next show makes a new one.
        _finished = board->Finished.Subscribe([this] { OnGameFinished(); });
        board->StartBoard();
    }
    // Input stays shut through the delay and the camera's rise. A press at step 0 would put up the
    // first text early, and the call below would then put up the second.
    BlockInput(true);
    const std::uint32_t show = _showCount;
    EventScheduler::Schedule(_startDelay, [this, show] {
        // If the screen is hidden during the delay and shown again, _showCount goes from 1 to 2
        // and the first call, still holding 1, returns. The state test covers a screen that is
        // leaving under the same number.
        if (show != _showCount || State() != TransitionState::ShowFinish) {
            return;
        }
        EaseCamera(true, [this] {
            BlockInput(false);
            if (_tuko) {
                _tuko->Show(0);
            }
            if (_ruvo) {
                _ruvo->Show(0);
            }
            TutorialStep(nullptr, nullptr);
        });
    });
}

void TutorialScreen::OnHideStarted()
{
    // Set first, so the hide cannot finish while the board is still stopping. Both branches below
    // must lift it, at once when there is no board, or the hide would never end.
    SetBlockTransitionFinish(true);
    _panel.Forget();
    ToggleArrow(false);
    ToggleArrowFlipped(false);
    // The tiles go back to their pools: none may carry its glow into the next board.
    UnhighlightAll();
    // A hide can cut into a text change or a camera move that holds the block, so it is lifted
    // here without waiting for their callbacks.
    BlockInput(false);
    if (_hintButton) {
        _hintButton->Hide(0);
    }
    if (_tuko) {
        _tuko->Hide(0);
    }
    if (_ruvo) {
        _ruvo->Hide(0);
    }
    if (GameController* controller = GameController::Instance()) {
        controller->SaveGame();
    }
    _finished = {};
    if (GameInterface* board = GameInterface::Instance()) {
        board->Stop([this] { SetBlockTransitionFinish(false); }, true);
    } else {
        SetBlockTransitionFinish(false);
    }
    UIScreen::OnHideStarted();
}

void TutorialScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    if (overlayCanvas) {
        overlayCanvas->SetEnabled(false);
    }
}

// --- the step machine ---

void TutorialScreen::TutorialStep(std::function<void()> onTextHidden, std::function<void()> onTextShown)
{
    // Blocked from the start of the fade, while _tutorialStep still holds the old step; a second
    // press in that time would be judged by the old rule and advance the lesson twice.
    BlockInput(true);
    _panel.Change(
        [this, onTextHidden = std::move(onTextHidden)] {
            // The hook runs before the counter moves, so Leave starts with the step still at 9.
            // With the counter at 2, text 2 goes up and the counter becomes 3, the step whose
            // press rule belongs to that text.
            Call(onTextHidden);
            if (_tutorialStep < TutorialTextCount) {
                _panel.ShowText(TutorialText(_tutorialStep));
            }
            _tutorialStep += 1;
        },
        [this, onTextShown = std::move(onTextShown)] {
            BlockInput(false);
            Call(onTextShown);
        });
}

void TutorialScreen::OnGameScreenPressed(const engine::PointerData& data)
{
    // The event is captured by reference, which holds because PressBoard uses the function before
    // it returns and does not store it.
    PressBoard([&data](GameInterface& board, std::optional<std::span<const HexCoordinates>> allowed) {
        return board.ProcessPress(data.position, allowed);
    });
}

void TutorialScreen::OnBoardKeyPressed(GameTile& tile)
{
    PressBoard([&tile](GameInterface& board, std::optional<std::span<const HexCoordinates>> allowed) {
        return board.ProcessPressOn(tile, allowed);
    });
}

void TutorialScreen::PressBoard(const BoardPress& press)
{
    if (_tutorialStep == 0) {
        TutorialStep(nullptr, nullptr);
        return;
    }
    if (_tutorialStep > 9) {
        // The lesson is over; a press now would only block this screen again.
        return;
    }
    if (WaitsForAnyPress(_tutorialStep)) {
        AdvanceOnPress();
        return;
    }
    GameInterface* board = GameInterface::Instance();
    if (!board) {
        return;
    }
    GameController* controller = GameController::Instance();
    Tile* firstHint = nullptr;
    Tile* secondHint = nullptr;
    // The pair as it stands before this press changes the board.
    const bool hinted = controller && controller->TryGetHintTiles(firstHint, secondHint);
    // The span looks into _targetCoordinates without copying it, so that list must not be replaced
    // until press returns.
    const std::optional<std::span<const HexCoordinates>> allowed =
        _targetCoordinates ? std::optional<std::span<const HexCoordinates>>(*_targetCoordinates) : std::nullopt;
    GameTile* pressed = press(*board, allowed);
    if (!pressed || !pressed->GetTile()) {
        return;
    }
    // Step 3 needs the first hinted tile to end up selected, so a press that leaves it unselected
    // does not count. Step 4 needs the opposite: the second tile pressed and no selection left,
    // which tells a swap from a mere selection.
    if (_tutorialStep == 3 && hinted && pressed->GetTile() == firstHint && board->SelectedTile() == pressed) {
        UnhighlightAll();
        ToggleArrow(false);
        // The hook runs after the fades, so it carries a copy of the cell and not a pointer into
        // the hint pair.
        const HexCoordinates second = secondHint->Coordinates;
        TutorialStep(nullptr, [this, second] { PointAtSecondHintTile(second); });
    } else if (_tutorialStep == 4 && pressed == _secondHintTile && !board->SelectedTile()) {
        UnhighlightAll();
        ToggleArrowFlipped(false);
        TutorialStep(nullptr, nullptr);
    }
}

// Needs a case for each step named in WaitsForAnyPress; a step listed there without one here would
// take the press and stay where it is.
void TutorialScreen::AdvanceOnPress()
{
    switch (_tutorialStep) {
    case 1:
        TutorialStep(nullptr, [this] { PointAtWaterwayEnds(); });
        break;
    case 2:
        // Steps 1 and 5 skip this clearing, since nothing is lit when they begin: step 4 puts out
        // its glow and arrow before it moves on.
        UnhighlightAll();
        ToggleArrow(false);
        ToggleArrowFlipped(false);
        TutorialStep(nullptr, [this] { PointAtFirstHintTile(); });
        break;
    case 5:
        TutorialStep(nullptr, [this] { PointAtLockedTiles(); });
        break;
    case 6:
        UnhighlightAll();
        ToggleArrow(false);
        ToggleArrowFlipped(false);
        TutorialStep(nullptr, [this] { PointAtHintButton(); });
        break;
    case 9:
        TutorialStep([this] { Leave(); }, nullptr);
        break;
    default:
        break;
    }
}

void TutorialScreen::OnHintButtonPressed()
{
    GameController* controller = GameController::Instance();
    GameInterface* board = GameInterface::Instance();
    // After step 7 the button still shows the hint but no longer advances: in step 8 another press
    // calls ShowHint and returns at the step test below.
    if (_tutorialStep < 7 || !controller || controller->IsSolved() || !board) {
        return;
    }
    Tile* first = nullptr;
    Tile* second = nullptr;
    const bool found = controller->TryGetHintTiles(first, second);
    if (found) {
        board->ShowHint();
    }
    if (_tutorialStep != 7) {
        return;
    }
    ToggleArrowFlipped(false);
    if (found) {
        // The two pointers may be read only after TryGetHintTiles has succeeded. Storing both
        // cells replaces the empty list from PointAtHintButton and opens the board for the swap.
        _targetCoordinates = std::vector<HexCoordinates>{first->Coordinates, second->Coordinates};
    }
    TutorialStep(nullptr, nullptr);
}

// No press ends step 8, because PressBoard has no rule that advances from it; this event takes the
// counter from 8 to 9.
void TutorialScreen::OnGameFinished() { TutorialStep(nullptr, nullptr); }

// --- what the steps point at ---

void TutorialScreen::PointAtWaterwayEnds()
{
    const GameController* controller = GameController::Instance();
    const GameInterface* board = GameInterface::Instance();
    // Without a waterway the text simply stands without arrows, and the next press still advances,
    // as step 2 takes a press anywhere.
    if (!controller || !board || controller->PathConstraints().empty()) {
        return;
    }
    const HexPathConstraint& waterway = controller->PathConstraints().front();
    GameTile* start = nullptr;
    GameTile* goal = nullptr;
    if (board->TryGetTile(waterway.Start, start)) {
        Highlight(start);
        ToggleArrow(true, TileTarget(*start));
    }
    if (board->TryGetTile(waterway.Goal, goal)) {
        Highlight(goal);
        ToggleArrowFlipped(true, TileTarget(*goal));
    }
}

void TutorialScreen::PointAtFirstHintTile()
{
    const GameController* controller = GameController::Instance();
    const GameInterface* board = GameInterface::Instance();
    Tile* first = nullptr;
    Tile* second = nullptr;
    GameTile* tile = nullptr;
    // The order of the tests matters: first is null until TryGetHintTiles succeeds, and its
    // Coordinates are read right after.
    if (!controller || !board || !controller->TryGetHintTiles(first, second) || !board->TryGetTile(first->Coordinates, tile)) {
        return;
    }
    Highlight(tile);
    _targetCoordinates = std::vector<HexCoordinates>{first->Coordinates};
    ToggleArrow(true, TileTarget(*tile));
}

void TutorialScreen::PointAtSecondHintTile(HexCoordinates cell)
{
    const GameInterface* board = GameInterface::Instance();
    GameTile* tile = nullptr;
    if (!board || !board->TryGetTile(cell, tile)) {
        return;
    }
    Highlight(tile);
    _secondHintTile = tile;
    _targetCoordinates = std::vector<HexCoordinates>{cell};
    ToggleArrowFlipped(true, TileTarget(*tile));
}

void TutorialScreen::PointAtLockedTiles()
{
    const GameInterface* board = GameInterface::Instance();
    if (!board) {
        return;
    }
    // Filled in the map's own order, which decides what is shown: of three locked tiles the first
    // two are lit, and a single one gets just the flipped arrow.
    std::vector<GameTile*> locked;
    for (const auto& [cell, tile] : board->GameTileMap()) {
        if (tile && tile->GetTile() && tile->GetTile()->IsLocked) {
            locked.push_back(tile);
        }
    }
    if (!locked.empty()) {
        Highlight(locked[0]);
        ToggleArrowFlipped(true, TileTarget(*locked[0]));
    }
    if (locked.size() > 1) {
        Highlight(locked[1]);
        ToggleArrow(true, TileTarget(*locked[1]));
    }
}

void TutorialScreen::PointAtHintButton()
{
    if (!_hintButton) {
        return;
    }
    // Subscribed before Show, so the finish is caught even if it is reported at once. Waiting for
    // it places the arrow on a button that has arrived.
    _hintShown = _hintButton->StateChanged.Subscribe([this](Transitionable&, TransitionState state) {
        if (state != TransitionState::ShowFinish) {
            return;
        }
        _hintShown = {};
        if (const auto* rect = _hintButton->GetNode().Get<engine::RectTransform>()) {
            // At the button's upper left rim, clear of its caption.
            ToggleArrowFlipped(true, TutorialArrow::RectPoint(*rect, {0.3f, 0.75f}));
        }
        // Closes the board while the lesson waits for the button.
        _targetCoordinates = std::vector<HexCoordinates>{};
    });
    _hintButton->Show(0);
}

void TutorialScreen::Leave()
{
    if (_hintButton) {
        _hintButton->Hide(0);
    }
    for (Character* character : {_tuko, _ruvo}) {
        if (character) {
            character->SetTrigger("Outro");
        }
    }
    EaseCamera(false, [this] {
        BlockInput(false);
        if (UIScreenManager* manager = UIScreenManager::Instance()) {
            manager->Show(UIScreenId::Victory);
        }
    });
}

// --- pieces ---

void TutorialScreen::EaseCamera(bool up, std::function<void()> onComplete)
{
    // The first text and the victory popup both hang on the completion, so it must run even when
    // there is no camera to move.
    if (!_camera) {
        Call(onComplete);
        return;
    }
    // A move still under way would pull against the new one on the same height.
    engine::KillTweensOf(*_camera);
    engine::MoveLocalY(*_camera, up ? _cameraHeightOffset : 0.0f, _cameraEaseDuration)
        .SetEase(_cameraEase)
        .OnComplete([onComplete = std::move(onComplete)] { Call(onComplete); });
}

void TutorialScreen::ToggleArrow(bool value, TutorialArrow::ScreenTarget target)
{
    if (!_arrow) {
        return;
    }
    // True with an empty target leaves the arrow as it is; TileTarget returns one when there is no
    // board or world camera.
    if (value && target) {
        _arrow->PointAt(std::move(target));
    } else if (!value) {
        _arrow->Off();
    }
}

void TutorialScreen::ToggleArrowFlipped(bool value, TutorialArrow::ScreenTarget target)
{
    if (!_arrowFlipped) {
        return;
    }
    if (value && target) {
        _arrowFlipped->PointAt(std::move(target));
    } else if (!value) {
        _arrowFlipped->Off();
    }
}

void TutorialScreen::Highlight(GameTile* tile)
{
    // A tile is listed once however often it is asked for, so it is lit once and put out once.
    if (tile && std::find(_highlighted.begin(), _highlighted.end(), tile) == _highlighted.end()) {
        tile->Highlight(true);
        _highlighted.push_back(tile);
    }
}

void TutorialScreen::UnhighlightAll()
{
    for (GameTile* tile : std::exchange(_highlighted, {})) {
        tile->Highlight(false);
    }
}

void TutorialScreen::BlockInput(bool value)
{
    _blocked = value;
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->BlockInteraction(*this, value);
    }
}

TutorialArrow::ScreenTarget TutorialScreen::TileTarget(const GameTile& tile) const
{
    const GameInterface* board = GameInterface::Instance();
    if (!board || !board->worldCamera) {
        return nullptr;
    }
    return TutorialArrow::WorldPoint(tile.GetNode(), *board->worldCamera);
}

// --- for a driver ---

bool TutorialScreen::IsBlocked() const
{
    const UIScreenManager* manager = UIScreenManager::Instance();
    // The manager may hold a block that this screen did not set, so _blocked alone is not enough.
    return _blocked || State() != TransitionState::ShowFinish || (manager && manager->IsInteractionBlocked());
}

std::optional<glm::vec2> TutorialScreen::ScreenPointOf(HexCoordinates cell) const
{
    const GameInterface* board = GameInterface::Instance();
    GameTile* tile = nullptr;
    // A tile in mid-tween has no settled place to tap, so it counts as having no point.
    if (!board || !board->worldCamera || !board->TryGetTile(cell, tile) || tile->IsTweening()) {
        return std::nullopt;
    }
    // Just under the tile's top, where a finger lands on it.
    const glm::vec3 point = board->worldCamera->WorldToScreenPoint(tile->GetNode().TransformPoint(glm::vec3(0.0f, -0.02f, 0.0f)));
    return glm::vec2(point.x, point.y);
}

std::optional<glm::vec2> TutorialScreen::HintButtonCentre() const
{
    if (!_hintButton || _hintButton->State() != TransitionState::ShowFinish) {
        return std::nullopt;
    }
    const auto* rect = _hintButton->GetNode().Get<engine::RectTransform>();
    return rect ? std::optional<glm::vec2>(TutorialArrow::RectPoint(*rect)()) : std::nullopt;
}

std::vector<glm::vec2> TutorialScreen::SuggestedTaps() const
{
    const GameInterface* board = GameInterface::Instance();
    if (IsBlocked() || !board) {
        return {};
    }
    if (WaitsForAnyPress(_tutorialStep)) {
        const glm::ivec2 screen = overlayCanvas ? overlayCanvas->ScreenSize() : glm::ivec2(0);
        // Any point will do, so the middle is offered: a screen of 1080 by 1920 gives (540, 960).
        return {glm::vec2(screen) * 0.5f};
    }
    if (_tutorialStep == 7) {
        const auto button = HintButtonCentre();
        return button ? std::vector<glm::vec2>{*button} : std::vector<glm::vec2>{};
    }
    const bool boardStep = _tutorialStep == 3 || _tutorialStep == 4 || _tutorialStep == 8;
    const GameController* controller = GameController::Instance();
    if (!boardStep || !board->FullyShown() || board->IsSwapping() || !_targetCoordinates || !controller || controller->IsSolved()) {
        return {};
    }
    std::vector<glm::vec2> taps;
    const GameTile* selected = board->SelectedTile();
    for (const HexCoordinates& cell : *_targetCoordinates) {
        // The selected tile has had its tap. With cells A and B open in step 8 the list is A, B;
        // once A is selected it is B alone.
        if (selected && selected->GetTile() && selected->GetTile()->Coordinates == cell) {
            continue;
        }
        const auto point = ScreenPointOf(cell);
        if (!point) {
            // One missing point empties the whole list, since offering B while A is still moving
            // would break the order.
            return {};
        }
        taps.push_back(*point);
    }
    return taps;
}

}  // namespace tuko
