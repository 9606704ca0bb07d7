#pragma once

#include <functional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tweens.h"
#include "ui/UIScreen.h"

namespace tuko {

class FadeGroupTransitionable;
class HubCharacter;
class HubScroller;
class HubWater;
class LevelHub;
struct LevelData;
namespace engine {
class Canvas;
class Label;
class PhysicsRaycaster;
}  // namespace engine

// Puts the current world's hub in front of the player and starts the level tapped. On the very
// first visit of a hub, Tuko walks the player through it in three sentences.
class LevelSelectScreen : public UIScreen {
public:
    engine::PhysicsRaycaster* physicsRaycaster = nullptr;
    engine::Label* progressLabel = nullptr;
    Transitionable* progressLabelTransition = nullptr;
    engine::Label* tutorialLabel = nullptr;
    HubScroller* levelScroller = nullptr;
    HubWater* offsetWater = nullptr;  // may be empty
    FadeGroupTransitionable* labelFade = nullptr;
    engine::Canvas* overlayCanvas = nullptr;
    // Its PointerClickRelay's presses call OnGameScreenPressed.
    engine::Node* tutorialPressListener = nullptr;
    HubCharacter* tuko = nullptr;                   // the guide; else the hub's own Tuko guides
    std::string text1 = "Welcome to my island! Every tile here is a puzzle Ruvo scrambled.";
    std::string text2 = "That's Ruvo, over by the island's treasure. Fix the puzzles to reach him!";
    std::string text3 = "Tap a glowing tile to start. Each one you solve opens the way on.";
    engine::Node* cameraHolder = nullptr;
    float cameraHeightOffset = 3.0f;
    float cameraEaseDuration = 1.0f;
    float cameraPanDuration = 1.0f;
    engine::AnimationCurve cameraMoveEase = engine::AnimationCurve::EaseInOut();
    // Once the board is ready: the hand-over to play. Without it the screen goes to the game screen.
    std::function<void(const LevelData&)> onLevelReady;

    UIScreenId Id() const override { return UIScreenId::LevelSelect; }
    bool TryGoBack() override;

    int TutorialStepIndex() const { return _tutorialStep; }
    bool IsStartingLevel() const { return _isStartingLevel; }

    void OnGameScreenPressed();
    void EaseCamera(bool up, std::function<void()> onComplete);
    void TutorialStep(std::function<void()> onTextHidden, std::function<void()> onTextShown);
    void OnLevelSelected(const LevelData& level);
    void OnItemCollected();
    void StartLevel(const LevelData& level);
    void ShowBusyScreen();
    void OnWorldStateChanged(Transitionable& hub, TransitionState state);

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;
    void OnDestroy() override;

private:
    LevelHub* CurrentWorld() const;
    HubCharacter* Guide() const;
    void ListenToHub(LevelHub& hub);
    void StopListeningToHub();
    void Block(bool value);
    void PanTo(float position, std::function<void()> onComplete);
    void FollowWithWater(bool follow);

    bool _isStartingLevel = false;
    int _tutorialStep = 0;
    LevelHub* _hub = nullptr;  // the hub listened to
    // The shown hub's picks, while the screen is up.
    engine::Subscription _levelSelected, _itemCollected;
    engine::Subscription _tutorialPressed;
    StateChangedEvent::Token _hubStateToken = 0;
    bool _listeningToHubState = false;
    StateChangedEvent::Token _labelToken = 0;
    bool _listeningToLabel = false;
    engine::SequenceHandle _showSequence;
    engine::TweenHandle _cameraTween;
    engine::TweenHandle _panTween;
    engine::Subscription _water;
};

}  // namespace tuko
