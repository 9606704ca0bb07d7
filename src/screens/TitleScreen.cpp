/*
 * Shows the logo, a framed picture of the brothers and a pulsing prompt, and sends a tap on to the
 * story or to world selection. Each show picks one of two vignettes by whether the final world's
 * item has been collected. A missing picture is painted through a single future, which OnUpdate
 * polls only while a paint is pending. The prompt's pulse loops from the start of a show until the
 * hide has finished.
 */
#include "screens/TitleScreen.h"

#include <chrono>

#include "content/models/StoryPictures.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/core/ThreadPool.h"
#include "engine/render/Texture.h"
#include "foundation/GameConfig.h"
#include "progression/LevelManager.h"
#include "screens/ScreenKit.h"
#include "screens/StoryScreen.h"
#include "services/LanguageManager.h"
#include "ui/KeyPressAnywhere.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIScreenManager.h"
#include "ui/UITouchListener.h"

namespace tuko {
namespace {

constexpr glm::ivec2 kVignetteSize{480, 340};

// A vignette of the brothers, standing in for the characters' own scene; painted when it first
// shows.
engine::Node& Vignette(ScreenKit& kit, engine::Node& parent, const std::string& name)
{
    engine::Node& node = kit.Rect(parent, name, {0.5f, 0.5f}, glm::vec2(kVignetteSize), {0, 0});
    auto& image = node.Add<engine::Image>();
    image.type = engine::ImageType::Sprite;
    image.raycastTarget = false;
    return node;
}

}  // namespace

TitleScreen& TitleScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Title", 5);
    auto& screen = node.Add<TitleScreen>();
    engine::Node& touch = kit.Stretch(node, "Touch");
    // The clear fill takes the taps, while the frame and vignettes leave raycastTarget off and let
    // them through.
    kit.Rounded(touch, {0, 0, 0, 0}, 0.0f);
    touch.Add<UITouchListener>().Press.SubscribeUnscoped([&screen](const engine::PointerData&) { screen.OnScreenPressed(); });
    touch.Add<KeyPressAnywhere>([&screen] { screen.OnScreenPressed(); });
    engine::Node& safe = ScreenKit::SafeArea(node);
    safe.SetAsLastSibling();

    auto& logo = kit.Label(safe, "Logo", 112, {0, 330}, {500, 150}, 0);
    logo.SetText("<b>TUKO</b>");
    logo.Label()->color = {1.0f, 0.86f, 0.32f, 1.0f};
    // The frame is 496 x 356, which leaves a rim of 8 around the vignette on each side.
    engine::Node& frame = kit.Rect(safe, "Scene", {0.5f, 0.5f}, glm::vec2(kVignetteSize) + glm::vec2(16.0f), {0, 40});
    kit.Rounded(frame, {1.0f, 0.98f, 0.93f, 1.0f}, 22.0f).raycastTarget = false;
    auto& pop = frame.Add<SpatialTransitionable>(&kit.style.pop);
    pop.showOrder = pop.hideOrder = 1;
    // Both vignettes share one place in the frame, and ShowVignette activates one and deactivates
    // the other.
    screen.ruvoScooter = &Vignette(kit, frame, "RuvoScooter");
    screen.ruvoFishing = &Vignette(kit, frame, "RuvoFishing");
    screen.label = &kit.Label(safe, "TapToPlay", 40, {0, -330}, {460, 70}, 2);
    screen.labelPulseScaleEase = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 0.08f, 0, 0}, {1, 0, 0, 0}});
    screen.transitionables = {&logo, &pop, screen.label};
    return screen;
}

void TitleScreen::UpdateTexts()
{
    if (label && LanguageManager::Instance()) {
        label->SetText(LanguageManager::Instance()->GetText(LanguageTextId::TapToPlay));
    }
}

void TitleScreen::OnShowStarted()
{
    const LevelManager* levels = LevelManager::Instance();
    // Without a level manager the scooter picture is shown, as before the game is won.
    const bool fishing = levels && levels->HasCollectedFinalWorldItem();
    using P = content::StoryPicture;
    ShowVignette(ruvoScooter, {P::Island::Whole, P::Ruvo::Scooter, P::Tuko::Waving, 0, false, true, false}, !fishing);
    ShowVignette(ruvoFishing, {P::Island::Whole, P::Ruvo::Fishing, P::Tuko::Waving, 0, false, true, true}, fishing);
    if (fishing) {
        if (ruvoAnimator) {
            ruvoAnimator->SetEnabled(true);
        }
    } else if (ruvoAnimation) {
        ruvoAnimation->Play();
    }
    if (tukoAnimator) {
        tukoAnimator->SetEnabled(true);
    }
    // A show may begin before an earlier hide finished, so the old loop is ended and the scale
    // reset before a new pulse starts from 1.
    _labelTween.Kill(true);
    if (label) {
        engine::Node& node = label->GetNode();
        node.SetLocalScale(glm::vec3(1.0f));
        // The ease is a bump back to zero: a swell, a rest, again.
        engine::TweenHandle swell = engine::ScaleLocal(node, 2.0f, labelPulseDuration);
        if (!labelPulseScaleEase.Empty()) {
            swell.SetEase(labelPulseScaleEase);
        }
        _labelTween = GetScene().Service<engine::Tweens>().NewSequence().Append(swell).AppendInterval(labelPulseInterval).SetLoops(-1);
    }
    UIScreen::OnShowStarted();
}

// Only one of the two is seen until the game is won, and a game that opens on a level shows
// neither: each is painted the first time it shows, on a worker, and comes in with the frame's
// pop a frame or two later.
void TitleScreen::ShowVignette(engine::Node* node, const content::StoryPicture& picture, bool shown)
{
    if (!node) {
        return;
    }
    node->SetActive(shown);
    auto* image = node->Get<engine::Image>();
    // Nothing to do for a hidden vignette, one already painted, or one whose paint is under way.
    if (!shown || !image || image->sprite || _paintingFor == image) {
        return;
    }
    // There is one future for both vignettes. A paint still pending for the other one is waited
    // for and stored first, or its picture would be lost when the future is replaced.
    if (_painting.valid()) {
        _paintingFor->sprite = _painting.get();
    }
    const std::launch policy = engine::ThreadPool::ThreadsAvailable() ? std::launch::async : std::launch::deferred;
    // The picture is captured by value because the task can outlive the caller's temporary.
    _painting = std::async(policy, [picture] { return content::PaintStoryPicture(picture, kVignetteSize.x, kVignetteSize.y); });
    _paintingFor = image;
    // Updates must run until the result is collected, as OnUpdate is what hands the finished
    // picture to the image.
    RequestUpdate(true);
}

void TitleScreen::OnUpdate(float /*deltaTime*/)
{
    // A deferred paint (no threads) reports itself at once and is painted by get().
    if (_painting.valid() && _painting.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
        _paintingFor->sprite = _painting.get();
        _paintingFor = nullptr;
    }
    // get() leaves the future invalid, so updates stop in the same call that delivers the picture.
    if (!_painting.valid()) {
        RequestUpdate(false);
    }
}

// The animations and the pulse run on through the hide and stop only here. The pulse has endless
// loops and would not end by itself.
void TitleScreen::OnHideFinished()
{
    UIScreen::OnHideFinished();
    if (ruvoAnimation) {
        ruvoAnimation->Stop();
    }
    for (engine::Animator* animator : {tukoAnimator, ruvoAnimator}) {
        if (animator) {
            animator->SetEnabled(false);
        }
    }
    _labelTween.Kill(true);
}

// Until the tutorial has been completed, a tap leads to the intro; a missing setting counts as not
// completed.
void TitleScreen::OnScreenPressed()
{
    UIScreenManager* manager = UIScreenManager::Instance();
    if (!manager) {
        return;
    }
    if (!GameConfig::GetBool("HasCompletedTutorial", false)) {
        if (auto* story = dynamic_cast<StoryScreen*>(manager->GetScreen(UIScreenId::Story))) {
            // The group must be chosen before the transition, since the story brings in its first
            // slide as soon as it has shown.
            story->SetActiveSlides(StorySlideGroup::Intro);
        }
        manager->Transition(UIScreenId::Title, UIScreenId::Story);
        return;
    }
    manager->Transition(UIScreenId::Title, UIScreenId::WorldSelect);
}

// Going back from the title brings up the quit screen. The result is false with or without a
// manager.
bool TitleScreen::TryGoBack()
{
    if (UIScreenManager* manager = UIScreenManager::Instance()) {
        manager->Show(UIScreenId::Quit);
    }
    return false;
}

}  // namespace tuko
