#pragma once

#include <future>
#include <memory>

#include "content/models/StoryPictures.h"
#include "engine/core/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Animator;
class Image;
class Texture;
class ClipPlayer;
class Node;
}  // namespace engine
class ScreenKit;
class TransitionableLabel;

// The first screen: the two brothers in a little scene (Ruvo fishing, once the last world's
// item is home), a pulsing "Tap to play", and a tap that starts the story on a first run and
// world selection afterwards. Back asks whether to quit.
//
// The characters are optional: every field may be empty, and the screen then shows without them.
class TitleScreen : public UIScreen {
public:
    static TitleScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Title; }
    bool TryGoBack() override;
    void UpdateTexts() override;

    void OnScreenPressed();

    engine::ClipPlayer* ruvoAnimation = nullptr;  // Ruvo riding, while he is on his scooter
    engine::Node* ruvoScooter = nullptr;
    engine::Node* ruvoFishing = nullptr;
    engine::Animator* tukoAnimator = nullptr;
    engine::Animator* ruvoAnimator = nullptr;
    TransitionableLabel* label = nullptr;
    float labelPulseDuration = 0.9f;
    engine::AnimationCurve labelPulseScaleEase;
    float labelPulseInterval = 0.6f;

protected:
    void OnShowStarted() override;
    void OnHideFinished() override;
    void OnUpdate(float deltaTime) override;

private:
    void ShowVignette(engine::Node* node, const content::StoryPicture& picture, bool shown);

    engine::TweenSequence _labelTween;
    // A vignette being painted off the frame, and the picture that waits for it.
    std::future<std::shared_ptr<engine::Texture>> _painting;
    engine::Image* _paintingFor = nullptr;
};

}  // namespace tuko
