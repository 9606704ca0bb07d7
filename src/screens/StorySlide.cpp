/*
 * Fills one comic panel and runs its prompt. Initialize sets the picture and words before the
 * panel is shown, and SetNextLabelGroup fades the prompt in with an endless pulse or fades it out.
 * The pulse outlives the request to hide: it ends in OnLabelStateChanged, once the prompt reports
 * that it is hidden.
 */
#include "screens/StorySlide.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Texture.h"
#include "ui/FadeGroupTransitionable.h"

namespace tuko {

void StorySlide::Initialize(std::shared_ptr<engine::Texture> sprite, std::string text)
{
    if (image) {
        if (sprite) {
            if (auto* rect = image->Rect()) {
                // The rect takes the texture's own size, so the picture is drawn unstretched.
                rect->sizeDelta = {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
            }
        }
        image->type = engine::ImageType::Sprite;
        image->sprite = std::move(sprite);
    }
    for (engine::Image* background : textimgs) {
        // Emptiness is tested before the text is moved into the label below; afterwards the string
        // could no longer be relied on.
        background->SetEnabled(!text.empty());
    }
    if (label) {
        label->SetText(std::move(text));
    }
}

void StorySlide::OnShowStarted()
{
    if (anim) {
        anim->SetWrapMode(engine::WrapMode::Loop);
        anim->Play();
    }
    SpatialTransitionable::OnShowStarted();
}

void StorySlide::OnHideFinished()
{
    SpatialTransitionable::OnHideFinished();
    if (anim) {
        anim->Stop();
    }
}

void StorySlide::SetNextLabelGroup(bool value)
{
    if (!nextLabelGroup) {
        return;
    }
    engine::Node& prompt = nextLabelGroup->GetNode();
    if (value) {
        nextLabelGroup->Show(0);
        _labelTween.Kill(true);
        // Each pulse has to start from full size, whatever scale an earlier one left behind.
        prompt.SetLocalScale(glm::vec3(1.0f));
        // The ease is a bump that comes back to zero, so each pass swells and settles.
        _labelTween = engine::ScaleLocal(prompt, 2.0f, labelPulseDuration).SetLoops(-1, engine::LoopType::Restart);
        if (!labelPulseScaleEase.Empty()) {
            _labelTween.SetEase(labelPulseScaleEase);
        }
        return;
    }
    // Repeated calls with false replace the earlier subscription instead of adding another. Token
    // 0 means there is none.
    if (_labelToken != 0) {
        nextLabelGroup->StateChanged.Unsubscribe(_labelToken);
    }
    _labelToken = nextLabelGroup->StateChanged.SubscribeUnscoped(
        [this](Transitionable& t, TransitionState state) { OnLabelStateChanged(t, state); });
    if (!nextLabelGroup->Hide(0)) {
        // Already hidden: nothing will report, so finish here.
        OnLabelStateChanged(*nextLabelGroup, TransitionState::HideFinish);
    }
}

void StorySlide::OnLabelStateChanged(Transitionable& prompt, TransitionState state)
{
    if (state != TransitionState::HideFinish) {
        return;
    }
    prompt.StateChanged.Unsubscribe(_labelToken);
    _labelToken = 0;
    _labelTween.Kill(true);
}

}  // namespace tuko
