#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace tuko::engine {

class Scene;

// A scene object: a name, a place in the tree, a local pose, an active flag, a layer and the
// components it owns. World space is x right, y up, z forward (seen from above, +z is north).
// Nodes are created and destroyed through their Scene.
class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    // --- identity ---
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    std::uint64_t Id() const { return _id; }
    Scene& GetScene() const { return *_scene; }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    void SetLayerRecursively(int layer);
    // Queued for destruction at the end of this frame.
    bool IsDestroying() const { return _destroying; }

    // --- hierarchy ---
    Node* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    Node& Child(std::size_t index) const { return *_children[index]; }
    // Direct child by name, or a path of names separated by '/'.
    Node* Find(std::string_view path) const;
    // Moves the node under parent (nullptr: the scene's top level), at the end of its children.
    void SetParent(Node* parent, bool keepWorldPose = true);
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    bool IsDescendantOf(const Node& ancestor) const;

    // --- activity ---
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // --- local pose ---
    const glm::vec3& LocalPosition() const { return _localPosition; }
    void SetLocalPosition(const glm::vec3& position);
    const glm::quat& LocalRotation() const { return _localRotation; }
    void SetLocalRotation(const glm::quat& rotation);
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalScale(const glm::vec3& scale);
    // Degrees; authored rotations turn about z first, then x, then y (about the parent's axes).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    // The rotation those Euler angles (degrees) stand for, in the same convention.
    static glm::quat EulerRotation(const glm::vec3& degrees);

    // --- world pose (cached; recomputed on demand after a change above) ---
    const glm::mat4& WorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const { return glm::inverse(WorldMatrix()); }
    glm::vec3 Position() const { return glm::vec3(WorldMatrix()[3]); }
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& local) const { return glm::vec3(WorldMatrix() * glm::vec4(local, 1)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const { return glm::inverse(Rotation()) * world; }

    // --- components ---
    template <class T, class... A>
    T& Add(A&&... args);
    // Add for components whose creation step reads their settings or hooks: `configure` runs on
    // the new component before that step, so nothing set up front is missed.
    //   node.AddWith<LevelManager>([&](LevelManager& m) { m.onSpawnHub = spawn; }, catalogue);
    template <class T, class Configure, class... A>
    T& AddWith(Configure&& configure, A&&... args);
    template <class T>
    T* Get() const;
    // First T on this node or below it, depth first.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;
    // Every T on this node and below it, depth first.
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const;
    // First T on this node or above it.
    template <class T>
    T* GetInParent() const;
    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components[index]; }

private:
    friend class Scene;
    friend class Component;

    Node(Scene& scene, std::string name, std::uint64_t id);

    Component& Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void MarkWorldDirty();
    std::unique_ptr<Node> DetachFromParent();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

    Scene* _scene;
    std::string _name;
    std::uint64_t _id;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _worldMatrix{1.0f};
    mutable bool _worldDirty = true;

    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
};

template <class T, class... A>
T& Node::Add(A&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "nodes hold components");
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<A>(args)...)));
}

template <class T, class Configure, class... A>
T& Node::AddWith(Configure&& configure, A&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "nodes hold components");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    std::forward<Configure>(configure)(*component);
    return static_cast<T&>(Attach(std::move(component)));
}

template <class T>
T* Node::Get() const
{
    for (const auto& component : _components) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->_destroyed) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Node::GetInChildren(bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) {
        return nullptr;
    }
    if (auto* found = Get<T>()) {
        return found;
    }
    for (const auto& child : _children) {
        if (auto* found = child->GetInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void Node::CollectInChildren(std::vector<T*>& out, bool includeInactive) const
{
    if (!includeInactive && !_activeInHierarchy) {
        return;
    }
    for (const auto& component : _components) {
        if (auto* found = dynamic_cast<T*>(component.get()); found && !component->_destroyed) {
            out.push_back(found);
        }
    }
    for (const auto& child : _children) {
        child->CollectInChildren(out, includeInactive);
    }
}

template <class T>
std::vector<T*> Node::GetAllInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
}

template <class T>
T* Node::GetInParent() const
{
    for (const Node* node = this; node; node = node->_parent) {
        if (auto* found = node->Get<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace tuko::engine
