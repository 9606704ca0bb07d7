#pragma once

namespace tuko::engine {

class FrameLoop;
class Node;
class Scene;

// Behaviour attached to a node and owned by it. The scene calls the hooks:
//   OnCreate      when added to the node
//   OnEnable      whenever it becomes enabled while its node is active in the hierarchy
//   OnStart       once, before its first frame update (also when it never asks for updates)
//   OnUpdate      every frame, only after RequestUpdate(true)
//   OnPhysicsStep every fixed step, only after RequestPhysicsStep(true)
//   OnPause, OnQuit  application lifecycle
//   OnDisable     when it stops being enabled-and-active
//   OnDestroy     when it or its node is destroyed
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Node& GetNode() const { return *_node; }
    Scene& GetScene() const;
    FrameLoop& Loop() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enabledState; }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnPhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    virtual void OnDestroy() {}

    void RequestUpdate(bool wanted);
    void RequestPhysicsStep(bool wanted);

private:
    friend class Node;
    friend class Scene;

    // Brings OnEnable/OnDisable in line with enabled-and-active.
    void RefreshEnabledState();

    Node* _node = nullptr;
    bool _enabled = true;
    bool _enabledState = false;
    bool _started = false;
    bool _startQueued = false;
    bool _wantsUpdate = false;
    bool _wantsPhysics = false;
    bool _destroyed = false;
};

}  // namespace tuko::engine
