/*
 * Runs a text change as a chain driven by the fade's state changes. Change stores two steps and
 * hides the panel; HideFinish runs the first, which may call ShowText, and the ShowFinish after
 * that runs the second and ends the subscription. With no fade bound, neither step runs.
 */
#include "screens/TutorialTextPanel.h"

#include <utility>

#include "engine/canvas/Label.h"
#include "ui/FadeGroupTransitionable.h"

namespace tuko {

void TutorialTextPanel::Change(std::function<void()> onHidden, std::function<void()> onShown)
{
    Forget();
    if (!_fade) {
        return;
    }
    _onHidden = std::move(onHidden);
    _onShown = std::move(onShown);
    _fadeChanged = _fade->StateChanged.Subscribe([this](Transitionable&, TransitionState state) { OnFadeStateChanged(state); });
    // The first step then runs inside this call, before Change returns.
    if (_fade->State() == TransitionState::HideFinish) {
        OnFadeStateChanged(TransitionState::HideFinish);
    } else {
        _fade->Hide(0);
    }
}

void TutorialTextPanel::OnFadeStateChanged(TransitionState state)
{
    if (state == TransitionState::HideFinish) {
        // Moved out first: the step may start the next change.
        if (auto hidden = std::exchange(_onHidden, nullptr)) {
            hidden();
        }
    } else if (state == TransitionState::ShowFinish) {
        // Dropped before the step runs: if onShown starts another change, clearing it afterwards
        // would cut off that new subscription.
        _fadeChanged = {};
        if (auto shown = std::exchange(_onShown, nullptr)) {
            shown();
        }
    }
}

void TutorialTextPanel::ShowText(const std::string& text)
{
    if (_label) {
        _label->SetText(text);
    }
    if (_fade) {
        _fade->Show(0);
    }
}

void TutorialTextPanel::Forget()
{
    _fadeChanged = {};
    _onHidden = nullptr;
    _onShown = nullptr;
}

bool TutorialTextPanel::IsHidden() const { return !_fade || _fade->State() == TransitionState::HideFinish; }

const std::string& TutorialTextPanel::Text() const
{
    // Static, so the returned reference stays valid when no label is bound.
    static const std::string none;
    return _label ? _label->Text() : none;
}

}  // namespace tuko
