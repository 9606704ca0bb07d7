#pragma once

#include <glm/vec3.hpp>

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"
#include "engine/tween/Tweens.h"
#include "ui/FocusTarget.h"
#include "ui/TransitionableComposite.h"
#include "ui/UIButtonSettings.h"

namespace tuko {

namespace engine {
class ClipPlayer;
class Graphic;
}  // namespace engine

class PointerClickRelay;

// A button is a composite of its visual parts, shown and hidden with it. It takes pointer hits
// only while fully shown; a press plays the button sound, bounces the button and raises Pressed.
// The keyboard reaches it too: Enter on the focused button is a press.
class UIButton : public TransitionableComposite, public FocusTarget {
public:
    UIButton() = default;

    // Editor data, set before the first frame.
    engine::Graphic* raycastable = nullptr;  // what pointers hit
    engine::Node* overrideTarget = nullptr;  // what the press moves (none: the button's own node)
    const UIButtonSettings* settings = nullptr;
    bool animateOnPress = true;
    bool playAudio = true;
    engine::ClipPlayer* anim = nullptr;  // plays while the button shows, stops once hidden

    engine::Event<> Pressed;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    void PlayPressedAnimation();

    // A press as the pointer dispatcher delivers it (tests and tools call it directly). Taken
    // only while the button is interactable and fully shown.
    void Click(const engine::PointerData& data);

    // FocusTarget
    const engine::Node& FocusNode() const override { return GetNode(); }
    bool CanTakeFocus() const override;
    std::optional<ScreenRect> FocusRect() const override;
    void Activate() override { Click({}); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    virtual void OnPressed();

    void OnShowStarted() override;
    void OnShowFinished() override;
    void OnHideStarted() override;
    void OnHideFinished() override;

    void OnStateChanged(Transitionable& button, TransitionState state);

private:
    engine::Node& Target() const;
    void SetHitTesting(bool value);

    bool _interactable = true;
    glm::vec3 _initialScale{1.0f};
    bool _initialScaleTaken = false;
    engine::TweenHandle _scaleTween;
    PointerClickRelay* _relay = nullptr;
    engine::Subscription _click;
    engine::Subscription _stateChanged;
};

}  // namespace tuko
