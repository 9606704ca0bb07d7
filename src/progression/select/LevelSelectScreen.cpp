/*
 * Runs the screen on which a world's levels are picked, from its show to the start of a level.
 * Showing and hiding wait for the current hub: the transition's finish is blocked until the hub
 * reports its own ShowFinish or HideFinish. After the show, a first-time player goes through a
 * tutorial that alternates label texts, presses and camera pans. Picking a level ends that
 * tutorial if it is running, prepares the puzzle and hands over to the game. Interaction is
 * blocked during the steps between, and callbacks lift the block.
 */
#include "progression/select/LevelSelectScreen.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/core/FrameLoop.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/scene/Node.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "progression/LevelManager.h"
#include "progression/hubs/HubCharacter.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/TransferTile.h"
#include "progression/select/HubScroller.h"
#include "progression/select/HubWater.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/PointerClickRelay.h"
#include "ui/SpatialTransitionable.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

// The hub starts its show before the screen's own; showOwn runs even without a hub.
engine::Sequence ShowNextFrame(LevelHub* hub, std::function<void()> showOwn)
{
    co_await engine::NextFrame();
    if (hub) {
        hub->Show(0);
    }
    showOwn();
}

bool HubTutorialCompleted() { return GameConfig::GetBool(GameDataIds::HasCompletedLevelHubTutorial, false); }

}  // namespace

LevelHub* LevelSelectScreen::CurrentWorld() const
{
    const LevelManager* progress = LevelManager::Instance();
    return progress ? progress->CurrentHub() : nullptr;
}

HubCharacter* LevelSelectScreen::Guide() const
{
    if (tuko) {
        return tuko;
    }
    const LevelHub* world = CurrentWorld();
    return world ? world->tuko : nullptr;
}

void LevelSelectScreen::Block(bool value)
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->BlockInteraction(*this, value);
    }
}

void LevelSelectScreen::ListenToHub(LevelHub& hub)
{
    // One subscription at a time: a hide that starts during the show keeps the one already there,
    // which reacts to either finish.
    if (_listeningToHubState) {
        return;
    }
    _hub = &hub;
    _listeningToHubState = true;
    _hubStateToken = hub.StateChanged.SubscribeUnscoped([this](Transitionable& shown, TransitionState state) { OnWorldStateChanged(shown, state); });
}

void LevelSelectScreen::StopListeningToHub()
{
    // Uses the stored hub, as the token belongs to it even if CurrentWorld has changed since.
    if (_hub && _listeningToHubState) {
        _hub->StateChanged.Unsubscribe(_hubStateToken);
    }
    _listeningToHubState = false;
}

void LevelSelectScreen::OnShowStarted()
{
    SetBlockTransitionFinish(true);
    LevelHub* world = CurrentWorld();
    if (world) {
        _levelSelected = world->LevelSelected.Subscribe([this](const LevelData& level) { OnLevelSelected(level); });
        _itemCollected = world->ItemCollected.Subscribe([this] { OnItemCollected(); });
        // Must precede the hub's Show in the coroutine started below, so that its ShowFinish is
        // not missed.
        ListenToHub(*world);
        world->PrepareCharacters();
        if (levelScroller && world->enterTile && world->exitTile) {
            // The range comes first, because both the position and Travel are measured between its
            // ends.
            levelScroller->SetRange(world->enterTile->GetNode(), world->exitTile->GetNode());
            levelScroller->SetHorizontalNormalizedPosition(world->ScrollerPosition());
            if (offsetWater) {
                offsetWater->SetTravel(levelScroller->Travel());
                // The water does not follow the scroller until OnShowFinished, so it is placed
                // here by hand.
                offsetWater->ResetValue(world->ScrollerPosition());
            }
        }
        std::int32_t completed = 0;
        if (const LevelManager* progress = LevelManager::Instance(); progress && world->world) {
            progress->HasCompletedWorld(*world->world, completed);
        }
        if (progressLabel) {
            progressLabel->SetText(std::to_string(completed) + "/" + std::to_string(world->Levels().size()));
        }
    }
    if (HubTutorialCompleted() && progressLabelTransition) {
        progressLabelTransition->Show(0);
    }
    _isStartingLevel = false;
    if (auto* themes = ThemeManager::Instance(); themes && world) {
        themes->SetActiveTheme(world->Theme());
    }
    _tutorialStep = 0;
    // Drops a show still waiting for its frame, so the hub and the base class are not shown twice.
    _showSequence.Stop();
    _showSequence = Loop().GetSequencer().Start(ShowNextFrame(world, [this] { UIScreen::OnShowStarted(); }));
}

void LevelSelectScreen::OnShowFinished()
{
    UIScreen::OnShowFinished();
    FollowWithWater(true);
    const bool tutorial = !HubTutorialCompleted();
    if (tutorialPressListener) {
        tutorialPressListener->SetActive(tutorial);
    }
    // While enabled, this canvas also marks the tutorial as running for TryGoBack and
    // OnLevelSelected.
    if (overlayCanvas) {
        overlayCanvas->SetEnabled(tutorial);
    }
    if (tutorial) {
        Block(true);
        EaseCamera(true, [this] {
            if (HubCharacter* guide = Guide()) {
                guide->Presence().Show(0);
                guide->Play("Appear");
            }
            TutorialStep(nullptr, nullptr);
        });
    }
}

void LevelSelectScreen::OnHideStarted()
{
    if (physicsRaycaster) {
        physicsRaycaster->SetEnabled(false);
    }
    SetBlockTransitionFinish(true);
    if (progressLabelTransition) {
        progressLabelTransition->Hide(0);
    }
    _levelSelected.Reset();
    _itemCollected.Reset();
    if (LevelHub* world = CurrentWorld()) {
        // The finish now waits for the hub's HideFinish. With no hub nothing would report it, so
        // the block is lifted at once.
        ListenToHub(*world);
        world->Hide(0);
    } else {
        SetBlockTransitionFinish(false);
    }
    // When a level is starting, the active theme is left as it is.
    if (!_isStartingLevel) {
        if (auto* themes = ThemeManager::Instance()) {
            themes->SetActiveTheme(themes->DefaultTheme());
        }
    }
    FollowWithWater(false);
    UIScreen::OnHideStarted();
}

void LevelSelectScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    if (overlayCanvas) {
        overlayCanvas->SetEnabled(false);
    }
}

void LevelSelectScreen::OnCreate()
{
    UIScreen::OnCreate();
    if (auto* relay = tutorialPressListener ? tutorialPressListener->Get<PointerClickRelay>() : nullptr) {
        _tutorialPressed = relay->Click.Subscribe([this](const engine::PointerData&) { OnGameScreenPressed(); });
    }
}

void LevelSelectScreen::OnDestroy()
{
    // The callbacks of the sequence, the tweens and the subscriptions capture this screen, so they
    // are ended before it goes. The unscoped subscriptions have to be given back by token, as
    // nothing releases them on its own.
    _showSequence.Stop();
    _cameraTween.Kill();
    _panTween.Kill();
    StopListeningToHub();
    if (labelFade && _listeningToLabel) {
        labelFade->StateChanged.Unsubscribe(_labelToken);
    }
    UIScreen::OnDestroy();
}

void LevelSelectScreen::OnWorldStateChanged(Transitionable& /*hub*/, TransitionState state)
{
    // States in between are passed over, so the subscription stays until the hub has finished
    // either way.
    if (state != TransitionState::ShowFinish && state != TransitionState::HideFinish) {
        return;
    }
    StopListeningToHub();
    SetBlockTransitionFinish(false);
    if (physicsRaycaster) {
        physicsRaycaster->SetEnabled(state == TransitionState::ShowFinish);
    }
}

bool LevelSelectScreen::TryGoBack()
{
    // Back does nothing while the hub tutorial runs.
    const bool tutorial = overlayCanvas && overlayCanvas->Enabled();
    if (!tutorial) {
        if (auto* screens = UIScreenManager::Instance()) {
            screens->Transition(UIScreenId::LevelSelect, UIScreenId::WorldSelect, UIScreenLayer::Default);
        }
    }
    return false;
}

void LevelSelectScreen::EaseCamera(bool up, std::function<void()> onComplete)
{
    _cameraTween.Kill();
    // Without a holder the callback still runs, since the tutorial and StartLevel continue from
    // it.
    if (!cameraHolder) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    _cameraTween = engine::MoveLocalY(*cameraHolder, up ? cameraHeightOffset : 0.0f, cameraEaseDuration)
                       .SetEase(cameraMoveEase)
                       .OnComplete([onComplete = std::move(onComplete)] {
                           if (onComplete) {
                               onComplete();
                           }
                       });
}

// Swaps the tutorial text: the label hides, takes the text for the current step, shows again, and
// only then is interaction released. The step counter goes up at the hide, so the first call shows
// text1 and leaves _tutorialStep at 1, the value the next press is checked against. Above step 2
// no further text is shown.
void LevelSelectScreen::TutorialStep(std::function<void()> onTextHidden, std::function<void()> onTextShown)
{
    Block(true);
    if (!labelFade) {
        return;
    }
    // A swap still under way gives up its handler, so a single one reacts to the label.
    if (_listeningToLabel) {
        labelFade->StateChanged.Unsubscribe(_labelToken);
    }
    auto handler = [this, onTextHidden = std::move(onTextHidden), onTextShown = std::move(onTextShown)](Transitionable&,
                                                                                                        TransitionState state) {
        if (state == TransitionState::ShowFinish) {
            labelFade->StateChanged.Unsubscribe(_labelToken);
            _listeningToLabel = false;
            Block(false);
            if (onTextShown) {
                onTextShown();
            }
        } else if (state == TransitionState::HideFinish) {
            if (onTextHidden) {
                onTextHidden();
            }
            if (_tutorialStep <= 2) {
                if (tutorialLabel) {
                    tutorialLabel->SetText(_tutorialStep == 0 ? text1 : _tutorialStep == 1 ? text2 : text3);
                }
                labelFade->Show(0);
            }
            _tutorialStep += 1;
        }
    };
    _listeningToLabel = true;
    _labelToken = labelFade->StateChanged.SubscribeUnscoped(handler);
    // A label that is already hidden has no hide to wait for, so the handler is called directly.
    if (labelFade->State() == TransitionState::HideFinish) {
        handler(*labelFade, TransitionState::HideFinish);
    } else {
        labelFade->Hide(0);
    }
}

void LevelSelectScreen::PanTo(float position, std::function<void()> onComplete)
{
    _panTween.Kill();
    if (!levelScroller) {
        onComplete();
        return;
    }
    HubScroller* scroller = levelScroller;
    // Each step goes through the scroller's setter, which raises ValueChanged on a change, so the
    // water moves with the pan.
    _panTween = engine::TweensOf(GetNode())
                    .To([scroller] { return scroller->HorizontalNormalizedPosition(); },
                        [scroller](float value) { scroller->SetHorizontalNormalizedPosition(value); }, position, cameraPanDuration)
                    .SetEase(cameraMoveEase)
                    .SetLink(GetNode())
                    .OnComplete(std::move(onComplete));
}

void LevelSelectScreen::FollowWithWater(bool follow)
{
    _water.Reset();
    if (follow && offsetWater && levelScroller) {
        _water = FollowScroller(*levelScroller, *offsetWater);
    }
}

// Step 1 is the press after text1: pan to 0.95, close to the exit tile, call ShowRuvo and, after a
// scheduled wait, bring up text2. Step 2 is the press after text2: pan back to 0.22, switch the
// press listener off, set the highlights and bring up text3. From step 3 on a press does nothing,
// and picking a level ends the tutorial.
void LevelSelectScreen::OnGameScreenPressed()
{
    if (_tutorialStep == 1) {
        if (labelFade) {
            labelFade->Hide(0);
        }
        // Blocked until TutorialStep has shown the next text, so a press during the pan cannot
        // start it again.
        Block(true);
        PanTo(0.95f, [this] {
            if (LevelHub* world = CurrentWorld()) {
                world->ShowRuvo();
            }
            // The screen outlives the scheduler's wait: it is part of the scene for the whole run.
            EventScheduler::Schedule(1.0f, [this] { TutorialStep(nullptr, nullptr); });
        });
    } else if (_tutorialStep == 2) {
        if (labelFade) {
            labelFade->Hide(0);
        }
        Block(true);
        PanTo(0.22f, [this] {
            if (tutorialPressListener) {
                tutorialPressListener->SetActive(false);
            }
            if (LevelHub* world = CurrentWorld()) {
                world->SetHighlights();
            }
            TutorialStep(nullptr, nullptr);
        });
    }
}

// Blocks interaction until the level is ready, so a second tap cannot start another. The level is
// held by reference through the camera tween and the preparation, so it has to outlive both.
void LevelSelectScreen::OnLevelSelected(const LevelData& level)
{
    Block(true);
    const bool tutorial = overlayCanvas && overlayCanvas->Enabled();
    if (!tutorial) {
        StartLevel(level);
        return;
    }
    if (HubCharacter* guide = Guide()) {
        guide->Presence().Hide(0);
    }
    if (labelFade) {
        labelFade->Hide(0);
    }
    GameConfig::SetBool(GameDataIds::HasCompletedLevelHubTutorial, true);
    EaseCamera(false, [this, &level] { StartLevel(level); });
}

void LevelSelectScreen::StartLevel(const LevelData& level)
{
    // Set before any transition, because OnHideStarted reads it to decide about the theme.
    _isStartingLevel = true;
    if (auto* progress = LevelManager::Instance()) {
        progress->SetLastPlayedLevel(level);
    }
    // Lifts the block from OnLevelSelected; a set onLevelReady replaces the usual transition to
    // the game.
    auto onReady = [this, &level] {
        Block(false);
        if (onLevelReady) {
            onLevelReady(level);
        } else if (auto* screens = UIScreenManager::Instance()) {
            screens->Transition(UIScreenId::LevelSelect, UIScreenId::Game, UIScreenLayer::Default);
        }
    };
    if (auto* controller = GameController::Instance()) {
        controller->Prepare(level.GetParameters(), onReady, true);
    } else {
        onReady();
    }
}

void LevelSelectScreen::OnItemCollected()
{
    if (progressLabelTransition) {
        progressLabelTransition->Hide(0);
    }
}

void LevelSelectScreen::ShowBusyScreen()
{
    if (auto* screens = UIScreenManager::Instance()) {
        screens->Show(UIScreenId::Busy);
    }
}

}  // namespace tuko
