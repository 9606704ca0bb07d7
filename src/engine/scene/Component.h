#pragma once

#include <memory>
#include <unordered_map>

namespace tuko::engine {

class FrameLoop;
class Node;
class Scene;
class Component;

// Originals to clones, filled while a node tree is copied. References that point outside the
// copied tree map to themselves, so a clone keeps pointing at shared things.
class CloneMap {
public:
    template <class T>
    T* Map(T* original) const
    {
        const auto it = _map.find(original);
        return it == _map.end() ? original : static_cast<T*>(it->second);
    }

private:
    friend class Scene;
    std::unordered_map<const void*, void*> _map;
};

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
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // Copy for cloned templates. Components opt in through Cloneable<T> (a plain copy of the
    // fields); one that cannot be copied returns nullptr and the clone goes without it.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

    Node& GetNode() const { return *_node; }
    Scene& GetScene() const;
    FrameLoop& Loop() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enabledState; }

protected:
    // Copies only the enabled flag; the clone gets its own lifecycle.
    Component(const Component& other) : _enabled(other._enabled) {}

    // After a whole tree was copied, before the clones' OnCreate: point references to nodes
    // and components of the original tree at their copies.
    virtual void OnCloned(const CloneMap& /*map*/) {}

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

// struct Spin : Cloneable<Spin> { float speed = 1; };  -> templates with Spin copy it.
template <class T, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

}  // namespace tuko::engine
