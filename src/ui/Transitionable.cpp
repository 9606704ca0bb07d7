/*
 * Runs the show and hide state machine and leaves the animation to derived classes. Show and Hide
 * enter a start state and call the started hook; the derived class later calls FinishTransition to
 * reach the finish state. The instant versions go through both states within one call.
 */
#include "ui/Transitionable.h"

namespace tuko {

const char* ToString(TransitionState state)
{
    switch (state) {
    case TransitionState::ShowStart: return "ShowStart";
    case TransitionState::ShowFinish: return "ShowFinish";
    case TransitionState::HideStart: return "HideStart";
    case TransitionState::HideFinish: return "HideFinish";
    }
    return "?";
}

Transitionable::Transitionable(const Transitionable& other)
    : engine::Component(other),
      showOrder(other.showOrder),
      hideOrder(other.hideOrder),
      viewportCheck(other.viewportCheck),
      _state(other._state),
      _showOrderOffset(other._showOrderOffset),
      _hideOrderOffset(other._hideOrderOffset)
{
}

void Transitionable::ChangeState(TransitionState state)
{
    _state = state;
    StateChanged.Raise(*this, state);
}

bool Transitionable::Show(std::int32_t orderOffset)
{
    if (_state == TransitionState::ShowStart || _state == TransitionState::ShowFinish) {
        return false;
    }
    if (_state == TransitionState::HideStart) {
        // A hide left running would call FinishTransition when it completed, and that would end
        // the new show early.
        KillTransition();
    }
    // Stored before the event and the hook, since both may read ShowOrder.
    _showOrderOffset = orderOffset;
    ChangeState(TransitionState::ShowStart);
    OnShowStarted();
    return true;
}

bool Transitionable::Hide(std::int32_t orderOffset)
{
    if (_state == TransitionState::HideStart || _state == TransitionState::HideFinish) {
        return false;
    }
    if (_state == TransitionState::ShowStart) {
        KillTransition();
    }
    _hideOrderOffset = orderOffset;
    ChangeState(TransitionState::HideStart);
    OnHideStarted();
    return true;
}

bool Transitionable::ShowInstant()
{
    if (_state == TransitionState::ShowFinish) {
        return false;
    }
    if (IsInTransition(_state)) {
        KillTransition();
    }
    // From HideFinish subscribers see ShowStart and then ShowFinish; from ShowStart the start is
    // not announced again.
    if (_state != TransitionState::ShowStart) {
        ChangeState(TransitionState::ShowStart);
    }
    OnShowInstant();
    FinishTransition();
    return true;
}

bool Transitionable::HideInstant()
{
    if (_state == TransitionState::HideFinish) {
        return false;
    }
    if (IsInTransition(_state)) {
        KillTransition();
    }
    if (_state != TransitionState::HideStart) {
        ChangeState(TransitionState::HideStart);
    }
    OnHideInstant();
    FinishTransition();
    return true;
}

// Call this once per transition: a second call after a show would turn ShowFinish into HideFinish.
void Transitionable::FinishTransition()
{
    if (_state == TransitionState::ShowStart) {
        ChangeState(TransitionState::ShowFinish);
        OnShowFinished();
        return;
    }
    ChangeState(TransitionState::HideFinish);
    OnHideFinished();
}

void Transitionable::OnDisable()
{
    // An object disabled during a show stays in ShowStart, so a later Show returns false, while
    // ShowInstant or Hide still works.
    if (IsInTransition(_state)) {
        KillTransition();
    }
}

}  // namespace tuko
