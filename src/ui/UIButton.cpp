#include "ui/UIButton.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"
#include "ui/KeyboardFocus.h"
#include "ui/PointerClickRelay.h"

namespace tuko {

void UIButton::OnCreate()
{
    TransitionableComposite::OnCreate();
    _relay = GetNode().Get<PointerClickRelay>();
    if (!_relay) {
        _relay = &GetNode().Add<PointerClickRelay>();
    }
    _click = _relay->Click.Subscribe([this](const engine::PointerData& data) { Click(data); });
    _stateChanged = StateChanged.Subscribe([this](Transitionable& button, TransitionState state) { OnStateChanged(button, state); });
    _initialScale = GetNode().LocalScale();
    GetScene().Service<KeyboardFocus>().Register(*this);
}

void UIButton::OnStart()
{
    TransitionableComposite::OnStart();
    // Editor references arrive after creation: settle them before the first frame.
    SetHitTesting(State() == TransitionState::ShowFinish);
    if (!_initialScaleTaken) {
        _initialScale = Target().LocalScale();
        _initialScaleTaken = true;
    }
}

void UIButton::OnDestroy()
{
    if (auto* focus = GetScene().FindService<KeyboardFocus>()) {
        focus->Unregister(*this);
    }
    _click.Reset();
    TransitionableComposite::OnDestroy();
}

engine::Node& UIButton::Target() const { return overrideTarget ? *overrideTarget : GetNode(); }

void UIButton::SetHitTesting(bool value)
{
    if (raycastable) {
        raycastable->raycastTarget = value;
    }
}

void UIButton::OnStateChanged(Transitionable& /*button*/, TransitionState state)
{
    SetHitTesting(state == TransitionState::ShowFinish);
}

void UIButton::OnShowStarted()
{
    if (anim) {
        anim->Play();
    }
    TransitionableComposite::OnShowStarted();
}

void UIButton::OnShowFinished()
{
    TransitionableComposite::OnShowFinished();
    SetHitTesting(true);
}

void UIButton::OnHideStarted()
{
    SetHitTesting(false);
    TransitionableComposite::OnHideStarted();
}

void UIButton::OnHideFinished()
{
    TransitionableComposite::OnHideFinished();
    if (anim) {
        anim->Stop();
    }
}

void UIButton::Click(const engine::PointerData& /*data*/)
{
    // Hit testing already keeps pointers off a button that is still moving, but a press can
    // also arrive from code or a pointer captured earlier: the button itself has the last word.
    if (!_interactable || State() != TransitionState::ShowFinish) {
        return;
    }
    OnPressed();
    PlayPressedAnimation();
    Pressed.Raise();
}

bool UIButton::CanTakeFocus() const
{
    return _interactable && State() == TransitionState::ShowFinish && GetNode().ActiveInHierarchy();
}

std::optional<ScreenRect> UIButton::FocusRect() const
{
    // The part pointers hit is the button as the player sees it.
    return ScreenRectOf(raycastable ? raycastable->GetNode() : GetNode());
}

void UIButton::OnPressed()
{
    if (playAudio) {
        AudioEventPlayer::Play(AudioEventIds::ButtonPress);
    }
}

void UIButton::PlayPressedAnimation()
{
    if (!animateOnPress || !settings) {
        return;
    }
    engine::Node& target = Target();
    if (!_initialScaleTaken) {
        _initialScale = target.LocalScale();
        _initialScaleTaken = true;
    }
    // A second press restarts the bounce from rest instead of stacking on the first.
    _scaleTween.Kill();
    target.SetLocalScale(_initialScale);
    _scaleTween = engine::ScaleLocal(target, glm::vec3(settings->PressScale()), settings->PressDuration())
                      .SetEase(settings->PressEase());
    engine::BlendableMoveLocalBy(target, settings->PressDisplacement(), settings->PressDuration())
        .SetEase(settings->PressEase());
}

}  // namespace tuko
