#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ui/Transitionable.h"

namespace tuko {

// A transitionable made of others. A show starts the children in array order, each with the
// composite's own order less the number of earlier children skipped for being off-screen, and
// finishes once every child it started has reported a finish state. Children switched
// instantly, and children that refused, are not waited for.
class TransitionableComposite : public Transitionable {
public:
    TransitionableComposite() = default;

    // The children, in the order they are started. Set in the editor or filled in code.
    std::vector<Transitionable*> transitionables;

    std::int32_t ActiveTransitionCount() const { return activeTransitionCount; }

    // False only for a child that asks for the check and lies well outside the world view.
    bool TransitionableViewportCheck(const Transitionable& transitionable) const;

protected:
    TransitionableComposite(const TransitionableComposite& other);

    void OnShowStarted() override;
    void OnShowInstant() override;
    void OnHideStarted() override;
    void OnHideInstant() override;
    void KillTransition() override;
    void OnCloned(const engine::CloneMap& map) override;

    void OnTransitionableStateChanged(Transitionable& transitionable, TransitionState state);

    std::int32_t activeTransitionCount = 0;

private:
    void StartChildren(bool show);
    void Listen(Transitionable& child);
    void StopListening(Transitionable& child);

    std::vector<std::pair<Transitionable*, engine::Subscription>> _listening;
};

}  // namespace tuko
