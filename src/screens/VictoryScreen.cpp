#include "screens/VictoryScreen.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/tween/Tweens.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "screens/ScreenKit.h"
#include "services/LanguageManager.h"
#include "ui/FitCanvasToCamera.h"
#include "ui/KeyPressAnywhere.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"

namespace tuko {
namespace {

constexpr const char* kHasCompletedTutorial = "HasCompletedTutorial";

}  // namespace

VictoryScreen& VictoryScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Victory", 15);
    auto& screen = node.Add<VictoryScreen>();
    screen.isPopup = true;
    // The whole screen listens, so a tap anywhere continues.
    engine::Node& touch = kit.Stretch(node, "Touch");
    kit.Rounded(touch, {0, 0, 0, 0}, 0.0f);
    touch.Add<UITouchListener>().Press.SubscribeUnscoped([&screen](const engine::PointerData&) { screen.OnGameScreenPressed(); });
    touch.Add<KeyPressAnywhere>([&screen] { screen.OnGameScreenPressed(); });

    engine::Node& safe = ScreenKit::SafeArea(node);
    safe.SetAsLastSibling();  // over the backdrop and the touch area
    // Below the middle: the outro brings Tuko to the top of the screen to cheer.
    auto& panel = kit.Panel(safe, {460, 200}, {0, 10}, 0);
    screen._panel = &panel;
    screen._label = &kit.Label(panel.GetNode(), "Cheer", 44, {0, 0}, {420, 160}, 1);
    screen._label->Label()->color = {1.0f, 0.93f, 0.45f, 1.0f};
    screen._tapToContinueLabel = &kit.Label(safe, "TapToContinue", 32, {0, -360}, {460, 60}, 0);
    return screen;
}

void VictoryScreen::OnCreate()
{
    UIScreen::OnCreate();
    // A fresh order every run: sort 0..5 by one clock-seeded draw each.
    std::mt19937 random(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::array<std::pair<std::uint32_t, std::int32_t>, 6> keyed{};
    for (std::int32_t i = 0; i < 6; ++i) {
        keyed[static_cast<std::size_t>(i)] = {random(), i};
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        _order[i] = keyed[i].second;
    }
    _textIndex = 0;
}

void VictoryScreen::UpdateTexts()
{
    if (_tapToContinueLabel && LanguageManager::Instance()) {
        _tapToContinueLabel->SetText(LanguageManager::Instance()->GetText(LanguageTextId::Continue));
    }
}

void VictoryScreen::OnShowStarted()
{
    if (_panel) {
        _panel->Show(0);
    }
    EventScheduler::Schedule(_tapToContinueLabelDelay, [this] {
        // Skipped when the screen did not make it to fully shown in time.
        if (State() == TransitionState::ShowFinish && _tapToContinueLabel) {
            _tapToContinueLabel->Show(0);
        }
    });
    MoveCamera();

    const auto cheer = static_cast<LanguageTextId>(static_cast<std::int32_t>(LanguageTextId::Victory1) + _order[static_cast<std::size_t>(_textIndex)]);
    if (_label && LanguageManager::Instance()) {
        _label->SetText(LanguageManager::Instance()->GetText(cheer));
    }
    _textIndex = (_textIndex + 1) % 6;

    _isTutorial = !GameConfig::GetBool(kHasCompletedTutorial, false);
    if (_isTutorial) {
        GameConfig::SetBool(kHasCompletedTutorial, true);
    }
    UIScreen::OnShowStarted();
}

void VictoryScreen::MoveCamera()
{
    if (_fitToCamera) {
        _fitToCamera->SetEnabled(false);
    }
    if (!_cameraHolder) {
        return;
    }
    engine::KillTweensOf(*_cameraHolder);
    engine::MoveLocal(*_cameraHolder, _raiseHeight, _lowerTime).SetEase(_lowerEase);
    engine::BlendableTurnLocalBy(*_cameraHolder, {-_lowerAngle, 0.0f, 0.0f}, _lowerTime).SetEase(_lowerEase);
    engine::BlendableTurnLocalBy(*_cameraHolder, {0.0f, 360.0f, 0.0f}, _rotationTime)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void VictoryScreen::OnHideStarted()
{
    if (_panel) {
        _panel->Hide(0);
    }
    if (_tapToContinueLabel) {
        _tapToContinueLabel->Hide(0);
    }
    UIScreen::OnHideStarted();
}

bool VictoryScreen::TryGoBack()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->Hide(UIScreenId::Victory);
        // The first victory ends the lesson only when the lesson is what was won; the lesson
        // then opens the first island's hub, whose own tutorial takes over. A level played
        // before it (from a hub or a link) leaves from the game screen.
        const UIScreen* tutorial = manager->GetScreen(UIScreenId::Tutorial);
        if (_isTutorial && tutorial && tutorial->State() != TransitionState::HideFinish) {
            manager->Transition(UIScreenId::Tutorial, UIScreenId::LevelSelect);
        } else {
            manager->Transition(UIScreenId::Game, UIScreenId::LevelSelect);
        }
    }
    return false;
}

void VictoryScreen::OnGameScreenPressed()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->TryGoBack();
    }
}

}  // namespace tuko
