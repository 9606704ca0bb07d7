#pragma once

#include <vector>

#include "ui/Transitionable.h"

namespace tuko {

// Base of the concrete show/hide animations. It switches the object's renderers (and its
// children's): on when a show starts or is done instantly, off when a hide finishes or is
// done instantly. Renderers stay on while a hide animates.
//
// An effector initializes on creation, so it starts in its hidden look: add it after the
// object's renderers and children. One whose settings or references are not there yet
// initializes on first use instead.
class TransitionableEffector : public Transitionable {
public:
    TransitionableEffector() = default;

    bool Initialized() const { return _initialized; }
    virtual void Initialize();
    virtual void SetActive(bool value);

protected:
    TransitionableEffector(const TransitionableEffector& other);

    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

    // False while the effect lacks what it needs to capture its look.
    virtual bool CanInitialize() const { return true; }
    void EnsureInitialized();

    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideInstant() override;
    void OnHideFinished() override;

    bool _initialized = false;
    std::vector<engine::Component*> _renderers;
};

}  // namespace tuko
