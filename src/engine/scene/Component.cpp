/*
 * Turns changes of a component's own switch, its node's activity and its update requests into hook
 * calls and scene registrations, acting only when something really changed.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

Scene& Component::GetScene() const { return _node->GetScene(); }

FrameLoop& Component::Loop() const { return _node->GetScene().Loop(); }

void Component::SetEnabled(bool enabled)
{
    if (_enabled == enabled || _destroyed) {
        return;
    }
    _enabled = enabled;
    RefreshEnabledState();
}

void Component::RefreshEnabledState()
{
    // Once _destroyed is set this is false, so a refresh still runs OnDisable on a component that
    // was on.
    const bool shouldBe = _enabled && !_destroyed && _node->ActiveInHierarchy();
    if (shouldBe == _enabledState) {
        return;
    }
    // Stored before the hook, so a SetEnabled call made inside it compares with the new state.
    _enabledState = shouldBe;
    if (shouldBe) {
        OnEnable();
        if (!_started && !_startQueued) {
            GetScene().QueueStart(*this);
        }
    } else {
        OnDisable();
    }
}

void Component::RequestUpdate(bool wanted)
{
    if (_wantsUpdate != wanted && !_destroyed) {
        _wantsUpdate = wanted;
        GetScene().SetWantsUpdate(*this, wanted);
    }
}

void Component::RequestPhysicsStep(bool wanted)
{
    if (_wantsPhysics != wanted && !_destroyed) {
        _wantsPhysics = wanted;
        GetScene().SetWantsPhysics(*this, wanted);
    }
}

}  // namespace tuko::engine
