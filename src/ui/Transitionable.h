#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "ui/TransitionState.h"

namespace tuko {

// The show/hide protocol every screen, button, label and scene object follows.
//
// Every state change sets State first, then raises StateChanged (subscribers see the new
// state and act before the object's own hook), then runs the hook. A call that does not apply
// in the current state returns false and changes nothing. Everything starts in HideFinish.
class Transitionable : public engine::Component {
public:
    using StateChangedEvent = engine::Event<Transitionable&, TransitionState>;
    using StateChangedHandler = StateChangedEvent::Handler;

    Transitionable() = default;
    ~Transitionable() override = default;

    // Set in the editor: base orders and whether a parent composite may skip this object
    // when the world camera cannot see it.
    std::int32_t showOrder = 0;
    std::int32_t hideOrder = 0;
    bool viewportCheck = false;

    std::int32_t ShowOrder() const { return showOrder + _showOrderOffset; }
    std::int32_t HideOrder() const { return hideOrder + _hideOrderOffset; }
    bool ViewportCheck() const { return viewportCheck; }

    TransitionState State() const { return _state; }
    // Anyone may overwrite the state; no event is raised and no hook runs.
    void SetState(TransitionState state) { _state = state; }

    // Raised after every state change, before the object's own hook; a clone starts with none.
    StateChangedEvent StateChanged;

    bool Show(std::int32_t orderOffset = 0);
    bool Hide(std::int32_t orderOffset = 0);
    bool ShowInstant();
    bool HideInstant();

    // Ends the running transition: ShowStart becomes ShowFinish, anything else HideFinish.
    virtual void FinishTransition();

protected:
    // Copies the editor fields and the state; the clone has its own subscribers.
    Transitionable(const Transitionable& other);

    virtual void OnShowFinished() {}
    virtual void OnHideFinished() {}
    virtual void OnShowStarted() = 0;
    virtual void OnShowInstant() = 0;
    virtual void OnHideStarted() = 0;
    virtual void OnHideInstant() = 0;
    // Stops whatever animation runs, without completing it.
    virtual void KillTransition() = 0;

    // Disabling mid-transition kills the animation; the state stays as it was.
    void OnDisable() override;

    void ChangeState(TransitionState state);

private:
    TransitionState _state = TransitionState::HideFinish;
    std::int32_t _showOrderOffset = 0;
    std::int32_t _hideOrderOffset = 0;
};

}  // namespace tuko
