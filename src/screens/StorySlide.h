#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Tweens.h"
#include "ui/SpatialTransitionable.h"

namespace tuko {
namespace engine {
class ClipPlayer;
class Image;
class Label;
class Texture;
}  // namespace engine
class FadeGroupTransitionable;

// One panel of the story's comic strip: a picture, its words, and a pulsing prompt to go on.
class StorySlide : public SpatialTransitionable {
public:
    using SpatialTransitionable::SpatialTransitionable;

    engine::Image* image = nullptr;
    engine::Label* label = nullptr;
    FadeGroupTransitionable* nextLabelGroup = nullptr;
    engine::ClipPlayer* anim = nullptr;
    float labelPulseDuration = 0.8f;
    engine::AnimationCurve labelPulseScaleEase;
    // The text's backgrounds, shown only when there is a text.
    std::vector<engine::Image*> textimgs;

    void Initialize(std::shared_ptr<engine::Texture> sprite, std::string text);
    using SpatialTransitionable::Initialize;
    void SetNextLabelGroup(bool value);
    bool IsPulsing() const { return _labelTween.IsActive(); }

protected:
    void OnShowStarted() override;
    void OnHideFinished() override;

private:
    void OnLabelStateChanged(Transitionable& label, TransitionState state);

    engine::TweenHandle _labelTween;
    StateChangedEvent::Token _labelToken = 0;
};

}  // namespace tuko
