/*
 * Runs a list of child transitionables as one transition. Starting sets a count of children to
 * wait for and subscribes to each before starting it; finish events, refusals and off-screen skips
 * bring the count down. The composite finishes when the count reaches zero, which can happen
 * inside the starting loop itself.
 */
#include "ui/TransitionableComposite.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/WorldViewport.h"

namespace tuko {

TransitionableComposite::TransitionableComposite(const TransitionableComposite& other)
    : Transitionable(other), transitionables(other.transitionables)
{
}

void TransitionableComposite::OnCloned(const engine::CloneMap& map)
{
    Transitionable::OnCloned(map);
    for (Transitionable*& child : transitionables) {
        // The copied list still points at the source's children until each entry is mapped to its
        // clone.
        child = map.Map(child);
    }
}

bool TransitionableComposite::TransitionableViewportCheck(const Transitionable& transitionable) const
{
    if (!transitionable.ViewportCheck()) {
        return true;
    }
    const auto& viewport = GetScene().Service<WorldViewport>();
    // Tests the child's node position alone; its size plays no part.
    return viewport.IsNearView(transitionable.GetNode().Position());
}

void TransitionableComposite::OnShowStarted() { StartChildren(true); }

void TransitionableComposite::OnHideStarted() { StartChildren(false); }

void TransitionableComposite::StartChildren(bool show)
{
    const TransitionState started = show ? TransitionState::ShowStart : TransitionState::HideStart;
    const std::int32_t order = show ? ShowOrder() : HideOrder();
    // Starts at the full size rather than counting up. With three children that finish inside
    // their own call it goes 3, 2, 1, 0; counting up would reach zero after the first and finish
    // too early.
    activeTransitionCount = static_cast<std::int32_t>(transitionables.size());
    std::int32_t skipped = 0;
    // A child may finish inside its own call and finish us with it; the list is not touched
    // by that, so index iteration stays valid.
    for (std::size_t i = 0; i < transitionables.size(); ++i) {
        Transitionable& child = *transitionables[i];
        if (!TransitionableViewportCheck(child)) {
            show ? child.ShowInstant() : child.HideInstant();
            --activeTransitionCount;
            ++skipped;
            continue;
        }
        // Subscribing comes before the start because a child may finish inside the call, and that
        // event would otherwise be missed.
        Listen(child);
        // Closes the gaps left by skipped children. If children with base orders 0, 1 and 2 start
        // at order 0 and the first is skipped, the others run at 0 and 1.
        const bool accepted = show ? child.Show(order - skipped) : child.Hide(order - skipped);
        if (!accepted) {
            StopListening(child);
            --activeTransitionCount;
        }
    }
    // Covers an empty list and a count brought to zero by skips or refusals. If a child's event
    // already finished the composite, the state has moved on and the check prevents a second
    // finish.
    if (activeTransitionCount == 0 && State() == started) {
        FinishTransition();
    }
}

void TransitionableComposite::OnShowInstant()
{
    for (Transitionable* child : transitionables) {
        child->ShowInstant();
    }
}

void TransitionableComposite::OnHideInstant()
{
    for (Transitionable* child : transitionables) {
        child->HideInstant();
    }
}

// Stops waiting but leaves the children's own animations running; a following Show or Hide
// reverses each child through its own call.
void TransitionableComposite::KillTransition()
{
    activeTransitionCount = 0;
    _listening.clear();
}

void TransitionableComposite::OnTransitionableStateChanged(Transitionable& transitionable, TransitionState state)
{
    // The child's own start event arrives here too, as the subscription is already in place, and
    // must not count as a finish.
    if (state == TransitionState::ShowStart || state == TransitionState::HideStart) {
        return;
    }
    StopListening(transitionable);
    --activeTransitionCount;
    if (activeTransitionCount <= 0) {
        FinishTransition();
    }
}

void TransitionableComposite::Listen(Transitionable& child)
{
    _listening.emplace_back(
        &child, child.StateChanged.Subscribe([this](Transitionable& t, TransitionState s) { OnTransitionableStateChanged(t, s); }));
}

void TransitionableComposite::StopListening(Transitionable& child)
{
    const auto it = std::find_if(_listening.begin(), _listening.end(), [&](const auto& entry) { return entry.first == &child; });
    if (it == _listening.end()) {
        return;
    }
    _listening.erase(it);
}

}  // namespace tuko
