/*
 * Runs the play screen from the first show to the last clean-up. OnShowStarted sets the theme,
 * starts the board and either plays the characters' intro with a camera move or brings up the play
 * buttons at once; presses, drags and keys are then passed on to the board. When the board reports
 * Finished the victory screen is shown over the game. Hiding saves the game, stops the board and
 * waits for it before the transition may end. _isPlayingIntroSequence and _isDragging decide what
 * a press means in between.
 */
#include "screens/GameScreen.h"

#include <glm/gtc/quaternion.hpp>

#include "board/BoardKeyboardCursor.h"
#include "board/GameInterface.h"
#include "engine/render/Camera.h"
#include "engine/canvas/Graphic.h"
#include "engine/render/Material.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "progression/LevelManager.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelHubSettings.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "screens/GameScreenCharacters.h"
#include "screens/GameScreenSettings.h"
#include "ui/FitCanvasToCamera.h"
#include "ui/KeyboardFocus.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"

namespace tuko {

namespace {

// Stands in wherever no settings were assigned, so callers need no null check of their own.
const GameScreenSettings& DefaultSettings()
{
    static const GameScreenSettings defaults;
    return defaults;
}

// Relies on the order of TransitionState: what comes before HideStart counts as showing or shown.
// A null pointer counts as not showing.
bool IsShowingOrShown(const Transitionable* t)
{
    return t && t->State() < TransitionState::HideStart;
}

// The world's place in play order and the level's place in its world, from 1; zero when the
// level is not in the catalogue's worlds.
std::pair<std::int32_t, std::int32_t> PlaceOf(const LevelManager& progress, const LevelData& level)
{
    const auto& worlds = progress.settings.Worlds();
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        const auto& levels = worlds[w]->Levels;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            // Compared by id rather than by address. The third level of the second world gives {2,
            // 3}.
            if (levels[l].Id() == level.Id()) {
                return {static_cast<std::int32_t>(w + 1), static_cast<std::int32_t>(l + 1)};
            }
        }
    }
    return {0, 0};
}

// Null as soon as one link is missing: no level manager, no current world, or a world without a
// hub.
const LevelHubSettings* CurrentHubSettings()
{
    const LevelManager* progress = LevelManager::Instance();
    const WorldInstance* world = progress ? progress->CurrentWorld() : nullptr;
    return world && world->Hub ? world->Hub->Settings() : nullptr;
}

}  // namespace

GameScreen::GameScreen() = default;
GameScreen::~GameScreen() = default;

std::string GameScreen::LevelLabelText(std::int32_t worldNumber, std::int32_t levelNumber)
{
    return std::to_string(worldNumber) + "-" + std::to_string(levelNumber);
}

std::int32_t GameScreen::PlayIntroSequenceInterval() const
{
    return (settings ? *settings : DefaultSettings()).playIntroSequenceInterval;
}

void GameScreen::OnCreate()
{
    UIScreen::OnCreate();
    _clutterLayer = engine::Layers::Mask(engine::LayerId::Clutter);
    _depthPrePassLayer = engine::Layers::Mask(engine::LayerId::DepthPrePass);
    // So the first new game after start plays the intro.
    _newGameCount = PlayIntroSequenceInterval();
    // The keyboard cursor and the shortcut handler both call back into this screen, so OnDestroy
    // releases them.
    KeyboardFocus& focus = GetScene().Service<KeyboardFocus>();
    _keyboardCursor = std::make_unique<BoardKeyboardCursor>(focus, GetNode(), [this](GameTile& tile) { OnBoardKeyPressed(tile); });
    _shortcuts = focus.Shortcut.Subscribe([this](engine::Key key) { OnShortcut(key); });
}

void GameScreen::OnStart()
{
    UIScreen::OnStart();
    if (_hintButton) {
        _hintToken = _hintButton->Pressed.SubscribeUnscoped([this] { OnHintButtonPressed(); });
    }
    if (_eyeButton) {
        _eyeToken = _eyeButton->Pressed.SubscribeUnscoped([this] { OnEyeButtonPressed(true); });
    }
    if (touchListener) {
        _pressToken = touchListener->Press.SubscribeUnscoped([this](const engine::PointerData& d) { OnGameScreenPressed(d); });
        _dragBeginToken = touchListener->DragBegin.SubscribeUnscoped([this](const engine::PointerData& d) { OnGameScreenDragBegin(d); });
        _dragToken = touchListener->Drag.SubscribeUnscoped([this](const engine::PointerData& d) { OnGameScreenDragged(d); });
        _dragEndToken = touchListener->DragEnd.SubscribeUnscoped([this](const engine::PointerData& d) { OnGameScreenDragEnd(d); });
    }
}

void GameScreen::OnDestroy()
{
    if (_hintButton) {
        _hintButton->Pressed.Unsubscribe(_hintToken);
    }
    if (_eyeButton) {
        _eyeButton->Pressed.Unsubscribe(_eyeToken);
    }
    if (touchListener) {
        touchListener->Press.Unsubscribe(_pressToken);
        touchListener->DragBegin.Unsubscribe(_dragBeginToken);
        touchListener->Drag.Unsubscribe(_dragToken);
        touchListener->DragEnd.Unsubscribe(_dragEndToken);
    }
    _shortcuts.Reset();
    _keyboardCursor.reset();
    UnsubscribeBoard();
    UnsubscribeIntro();
    if (cameraHolder) {
        // The intro's camera tweens carry callbacks that use this screen and must not fire after
        // it is gone.
        engine::KillTweensOf(*cameraHolder);
    }
    UIScreen::OnDestroy();
}

// Back opens the pause screen over the game rather than leaving it, and does nothing during the
// intro. The result is false in either case.
bool GameScreen::TryGoBack()
{
    if (!_isPlayingIntroSequence) {
        if (auto* screens = UIScreenManager::Instance()) {
            screens->Show(UIScreenId::Pause);
        }
    }
    return false;
}

void GameScreen::OnShowStarted()
{
    // Hints belong to the board that was showing before; clearing them also makes the first hint
    // of this round count as a new one.
    _firstHintedTile = _secondHintedTile = nullptr;
    _previousFirstHintedTile = _previousSecondHintedTile = nullptr;
    _isDragging = false;

    GameController* controller = GameController::Instance();
    if (!controller || !controller->IsContinuing()) {
        // Only games that are not being continued are counted. With an interval of 3 the count
        // starts at 3, so the first new game plays the intro and resets it to 0; the next two
        // reach 1 and 2 and skip it, and the fourth plays it again.
        if (++_newGameCount >= PlayIntroSequenceInterval()) {
            _newGameCount = 0;
            _isPlayingIntroSequence = true;
        }
    }

    if (auto* themes = ThemeManager::Instance()) {
        // Set before StartBoard below, so the board starts under the hub's theme. A hub without
        // one leaves the active theme alone.
        if (const LevelHubSettings* hub = CurrentHubSettings(); hub && hub->Theme()) {
            themes->SetActiveTheme(hub->Theme());
        }
    }

    if (GameInterface* board = GameInterface::Instance()) {
        // Dropping an earlier subscription first keeps OnGameFinished from running twice for one
        // finish. The new one is in place before StartBoard, so nothing raised during the start is
        // missed.
        UnsubscribeBoard();
        _finishedToken = board->Finished.SubscribeUnscoped([this] { OnGameFinished(); });
        _finishedSubscribed = true;
        board->StartBoard();
    }

    if (_isPlayingIntroSequence) {
        if (characters) {
            UnsubscribeIntro();
            // Subscribed before the sequence is played, for the same reason as Finished above.
            _introToken = characters->IntroSequenceFinished().SubscribeUnscoped([this] { OnIntroSequenceFinished(); });
            _introSubscribed = true;
            characters->PlayIntroSequence();
            StartIntroCamera();
        } else {
            // Nobody to play it: the intro is over before it began.
            _isPlayingIntroSequence = false;
            ShowPlayButtons();
        }
    } else {
        ShowPlayButtons();
        if (characters) {
            characters->PlayContinueSequence();
        }
    }

    UIScreen::OnShowStarted();
}

// Raises the camera and tilts it for the intro. OnIntroSequenceFinished brings it back, and
// OnHideStarted covers the case where the screen is left before that.
void GameScreen::StartIntroCamera()
{
    if (!cameraHolder) {
        return;
    }
    const GameScreenSettings& s = settings ? *settings : DefaultSettings();
    engine::KillTweensOf(*cameraHolder);
    engine::MoveLocal(*cameraHolder, s.raiseHeight, s.lowerTime).SetEase(s.lowerEase);
    engine::TurnLocal(*cameraHolder, glm::vec3(-s.lowerAngle, 0.0f, 0.0f), s.lowerTime)
        .SetEase(s.lowerEase)
        .SetDelay(0.1f)
        .OnStart([this] {
            // The canvas would chase the moving camera; it is put back once the camera is home.
            if (fitToCamera) {
                fitToCamera->SetEnabled(false);
            }
        });
}

void GameScreen::ShowPlayButtons()
{
    ShowLevelLabel();
    if (pauseButton) {
        pauseButton->Show(0);
    }
    if (_hintButton) {
        _hintButton->Show(0);
    }
    if (_eyeButton) {
        _eyeButton->Show(0);
    }
}

// The characters are done, but the intro counts as playing until the camera is home: the flag, the
// play buttons and the canvas fit all wait for the end of the turn. Without a camera holder there
// is nothing to wait for and they follow at once.
void GameScreen::OnIntroSequenceFinished()
{
    UnsubscribeIntro();
    auto finish = [this] {
        _isPlayingIntroSequence = false;
        ShowPlayButtons();
        if (fitToCamera) {
            fitToCamera->SetEnabled(true);
        }
    };
    if (!cameraHolder) {
        finish();
        return;
    }
    const GameScreenSettings& s = settings ? *settings : DefaultSettings();
    engine::KillTweensOf(*cameraHolder);
    engine::MoveLocal(*cameraHolder, glm::vec3(0.0f), s.lowerTime).SetEase(s.lowerEase);
    const glm::quat rest = glm::quat(glm::radians(glm::vec3(GameInterface::CameraRestPitch, 0.0f, 0.0f)));
    // The move and the turn take the same time and start together, so the end of the turn also
    // stands for the end of the move.
    engine::RotateLocal(*cameraHolder, rest, s.lowerTime).SetEase(s.lowerEase).OnComplete(finish);
}

void GameScreen::ShowLevelLabel()
{
    const LevelManager* progress = LevelManager::Instance();
    const LevelData* level = progress ? progress->LastPlayedLevel() : nullptr;
    if (levelLabel && level && progress) {
        auto [world, number] = PlaceOf(*progress, *level);
        // A level found in none of the worlds shows its plain id instead of a pair such as "2-3".
        levelLabel->SetText(world > 0 ? LevelLabelText(world, number) : std::to_string(level->Id()));
    }
    if (levelLabel) {
        levelLabel->Show(0);
    }
    if (difficultyIndicator) {
        difficultyIndicator->Show(0);
    }

    const std::int32_t rating = level ? level->difficultyRating : 0;
    const LevelHubSettings* hub = CurrentHubSettings();
    std::shared_ptr<engine::Material> material;
    if (hub && !hub->difficultyMaterials.empty()) {
        // Two ratings share a material: 0 and 1 take the first, 2 and 3 the second. Higher ratings
        // stop at the last one, so with three materials a rating of 7 gives 3 and is cut to index
        // 2; negative ratings count as 0.
        const auto index = std::min<std::size_t>(static_cast<std::size_t>(std::max(rating, 0) / 2),
                                                 hub->difficultyMaterials.size() - 1);
        material = hub->difficultyMaterials[index];
    }
    for (std::size_t k = 0; k < indicatorRenderers.size(); ++k) {
        engine::Image* mark = indicatorRenderers[k];
        if (!mark) {
            continue;
        }
        // Without a material the marks keep the colour they have.
        if (material) {
            mark->color = material->color;
        }
        // Marks count from 0, so a rating of 2 lights three of them and a rating of 0 lights one.
        mark->SetEnabled(static_cast<std::int32_t>(k) <= rating);
    }
}

void GameScreen::HideLevelLabel()
{
    if (levelLabel) {
        levelLabel->Hide(0);
    }
    if (difficultyIndicator) {
        difficultyIndicator->Hide(0);
    }
}

// Finds a pair, remembers it, counts it if it is new, then has the board show it. A solved game or
// a search without a result returns before the count is touched.
void GameScreen::OnHintButtonPressed()
{
    GameController* controller = GameController::Instance();
    if (!controller || controller->IsSolved()) {
        return;
    }
    Tile* first = nullptr;
    Tile* second = nullptr;
    if (!controller->TryGetHintTiles(first, second)) {
        return;
    }
    _firstHintedTile = first;
    _secondHintedTile = second;
    // Asking again for the same pair shows it again for free.
    if (first != _previousFirstHintedTile || second != _previousSecondHintedTile) {
        // The comparison above goes by order too: the same two tiles returned the other way round
        // count as a new hint.
        _previousFirstHintedTile = first;
        _previousSecondHintedTile = second;
        controller->SetHintsUsed(controller->HintsUsed() + 1);
    }
    if (GameInterface* board = GameInterface::Instance()) {
        board->ShowHint();
    }
}

void GameScreen::SetClutterVisible(bool visible)
{
    if (!_camera) {
        return;
    }
    // Sets or clears both layers together and leaves the other bits of the mask alone. Unlike the
    // eye button's flip, calling it twice with the same value changes nothing more.
    const std::uint32_t layers = _clutterLayer | _depthPrePassLayer;
    _camera->cullingMask = visible ? (_camera->cullingMask | layers) : (_camera->cullingMask & ~layers);
}

void GameScreen::OnEyeButtonPressed(bool /*value*/)
{
    if (_camera) {
        // Flips each layer's bit, so one press hides the clutter and the next brings it back. The
        // two bits stay in step because they are changed together here and in SetClutterVisible.
        _camera->cullingMask ^= _clutterLayer;
        _camera->cullingMask ^= _depthPrePassLayer;
    }
    // Theme "E"'s character windows stand in the clutter, so they go and come with it.
    const ThemeManager* themes = ThemeManager::Instance();
    const ThemeData* theme = themes ? themes->ActiveTheme() : nullptr;
    if (!theme || theme->Id() != "E" || !characters) {
        return;
    }
    Transitionable* good = characters->GoodWindow();
    Transitionable* bad = characters->BadWindow();
    // The good window's state decides for both, so the pair moves the same way even if the two had
    // drifted apart.
    if (IsShowingOrShown(good)) {
        good->Hide(0);
        if (bad) {
            bad->Hide(0);
        }
    } else {
        if (good) {
            good->Show(0);
        }
        if (bad) {
            bad->Show(0);
        }
    }
}

// The order of the checks matters: a running drag swallows the press, then the characters may take
// it, then an intro in progress is hurried along, and only what is left reaches the board.
void GameScreen::OnGameScreenPressed(const engine::PointerData& data)
{
    if (_isDragging) {
        return;
    }
    if (characters && characters->TakesPress(data.position)) {
        return;
    }
    if (_isPlayingIntroSequence) {
        if (characters) {
            characters->RushIntroSequence();
        }
        return;
    }
    if (GameInterface* board = GameInterface::Instance()) {
        board->ProcessPress(data.position);
    }
}

// Follows the pointer press above, but with a known tile: there is no position to offer the
// characters, and the board gets the tile itself.
void GameScreen::OnBoardKeyPressed(GameTile& tile)
{
    if (_isDragging) {
        return;
    }
    if (_isPlayingIntroSequence) {
        if (characters) {
            characters->RushIntroSequence();
        }
        return;
    }
    if (GameInterface* board = GameInterface::Instance()) {
        board->ProcessPressOn(tile);
    }
}

void GameScreen::OnShortcut(engine::Key key)
{
    UIScreenManager* screens = UIScreenManager::Instance();
    // The check for an empty list also guards the call to back() below. After it, the topmost
    // screen decides which keys work: hint and zoom need the game on top, while P also works over
    // the pause screen.
    if (!screens || screens->ActiveScreens().empty() || screens->IsInteractionBlocked()) {
        return;
    }
    const UIScreen* top = screens->ActiveScreens().back();
    if (key == engine::Key::P && (top == this || top->Id() == UIScreenId::Pause)) {
        // The pause button's way: back from the game opens the pause, back from the pause closes it.
        screens->TryGoBack();
    } else if (key == engine::Key::H && top == this && _hintButton) {
        // As a tap on the hint button: refused while it is away, with its sound and bounce.
        _hintButton->Click({});
    } else if ((key == engine::Key::ZoomIn || key == engine::Key::ZoomOut) && top == this) {
        if (GameInterface* board = GameInterface::Instance()) {
            // One key press is one notch, in or out.
            board->Zoom().ZoomNotches(key == engine::Key::ZoomIn ? 1.0f : -1.0f);
        }
    }
}

void GameScreen::OnGameScreenDragBegin(const engine::PointerData& data)
{
    // Set even when there is no board, so presses are ignored until the drag ends.
    _isDragging = true;
    if (GameInterface* board = GameInterface::Instance()) {
        board->ProcessDragBegin(data.delta);
    }
}

void GameScreen::OnGameScreenDragged(const engine::PointerData& data)
{
    if (GameInterface* board = GameInterface::Instance()) {
        board->ProcessDrag(data.delta);
    }
}

void GameScreen::OnGameScreenDragEnd(const engine::PointerData& data)
{
    _isDragging = false;
    if (GameInterface* board = GameInterface::Instance()) {
        board->ProcessDragEnd(data.delta);
    }
}

void GameScreen::OnGameFinished()
{
    HideLevelLabel();
    if (_hintButton) {
        _hintButton->Hide(0);
    }
    if (_eyeButton) {
        _eyeButton->Hide(0);
    }
    if (characters) {
        characters->PlayOutroSequence();
    }
    if (auto* screens = UIScreenManager::Instance()) {
        screens->Show(UIScreenId::Victory);
    }
}

// Takes the round apart while the screen leaves. The end of the transition is held back until the
// board has stopped, and whatever the intro may have left half done is put right here.
void GameScreen::OnHideStarted()
{
    // Held before Stop is called, because its callback is what releases the hold and may come at
    // any time after that.
    SetBlockTransitionFinish(true);
    if (cameraHolder) {
        // The intro's camera moves would finish it behind our back.
        engine::KillTweensOf(*cameraHolder);
    }

    HideLevelLabel();
    if (_hintButton) {
        _hintButton->Hide(0);
    }
    if (_eyeButton) {
        _eyeButton->Hide(0);
    }

    if (GameController* controller = GameController::Instance()) {
        // Saved before the board is stopped below.
        controller->SaveGame();
    }
    // A finish raised while the board is stopping must not bring up the victory screen.
    UnsubscribeBoard();
    if (GameInterface* board = GameInterface::Instance()) {
        board->Stop([this] { SetBlockTransitionFinish(false); }, true);
    } else {
        // With no board no callback would come, and the hide would never finish.
        SetBlockTransitionFinish(false);
    }

    // The camera tween killed above no longer runs the step that ends the intro, so the flag is
    // cleared here; left set, the next show would play the intro whatever the count says.
    _isPlayingIntroSequence = false;
    UnsubscribeIntro();
    if (characters) {
        characters->HideCharacters();
    }
    if (fitToCamera) {
        // The intro may have switched the fit off and been cut short before switching it on again.
        fitToCamera->SetEnabled(true);
    }

    UIScreen::OnHideStarted();
}

void GameScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    // A level left with the clutter hidden must not carry that over to the next one.
    SetClutterVisible(true);
    // Nor the camera where the intro or the victory's circling left it: the hubs and the next
    // board are framed from its rest.
    if (cameraHolder) {
        // Killed first, since a tween still running would move the camera off the pose set here.
        engine::KillTweensOf(*cameraHolder);
        cameraHolder->SetLocalPosition(glm::vec3(0.0f));
        // In degrees, and the same pose that the return from the intro ends on.
        cameraHolder->SetLocalEulerAngles({GameInterface::CameraRestPitch, 0.0f, 0.0f});
    }
}

// The flag makes this harmless to call when nothing is subscribed, as happens before the first
// show and again on destroy. It is cleared even when the board is already gone.
void GameScreen::UnsubscribeBoard()
{
    if (_finishedSubscribed) {
        if (GameInterface* board = GameInterface::Instance()) {
            board->Finished.Unsubscribe(_finishedToken);
        }
        _finishedSubscribed = false;
    }
}

// Called when the intro ends, before a new one starts, on hide and on destroy; whichever comes
// first drops the subscription and the others find the flag cleared.
void GameScreen::UnsubscribeIntro()
{
    if (_introSubscribed && characters) {
        characters->IntroSequenceFinished().Unsubscribe(_introToken);
    }
    _introSubscribed = false;
}

}  // namespace tuko
