#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

// The node tree and the per-scene services its components reach. The scene hooks itself into
// the frame loop: component starts and updates in the update phase, physics steps in the
// physics phase, deferred destruction at the end of the frame.
class Scene {
public:
    explicit Scene(FrameLoop& loop);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    FrameLoop& Loop() const { return _loop; }

    // The scene that class-wide calls reach (the game's settings, its scheduled callbacks): the
    // first one alive, null when none is. Whatever such calls keep lives in its services, so a
    // new scene starts clean.
    static Scene* Active() { return _active; }

    Node& CreateNode(std::string name, Node* parent = nullptr);
    // Destroys the node, its children and their components at the end of this frame.
    void Destroy(Node& node);
    void DestroyImmediate(Node& node);
    Node* FindById(std::uint64_t id) const;

    // Deep copy of a node tree: nodes with their local poses, layers and active flags, and
    // every cloneable component. The copy is named after the original plus "(Clone)" and goes
    // under parent, or to the top level.
    Node& Instantiate(const Node& original, Node* parent = nullptr);
    // A template: a node kept under an inactive top-level holder, so it and its components
    // never run, while its own active flag stays on and its copies start switched on.
    Node& CreateTemplate(std::string name);

    std::size_t RootCount() const { return _roots.size(); }
    Node& Root(std::size_t index) const { return *_roots[index]; }
    // First top-level node of that name, or a path below it ("Board/Tiles").
    Node* Find(std::string_view path) const;

    // Raised for every node about to be destroyed, children before their parent is freed.
    Event<Node&> NodeDestroying;

    // One instance of T per scene, created on first use (T(Scene&) or T()) and destroyed
    // after every node, in reverse order of creation.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

private:
    friend class Node;
    friend class Component;

    struct ServiceBase {
        virtual ~ServiceBase() = default;
    };
    template <class T>
    struct ServiceHolder final : ServiceBase {
        template <class... A>
        explicit ServiceHolder(A&&... args) : value(std::forward<A>(args)...) {}
        T value;
    };
    template <class T>
    static const void* ServiceKey()
    {
        static const char key = 0;
        return &key;
    }

    std::vector<std::unique_ptr<Node>>& SiblingsOf(Node* parent);
    Node& CloneTree(const Node& original, Node* parent, CloneMap& map, std::vector<Component*>& made);
    void QueueStart(Component& component);
    void SetWantsUpdate(Component& component, bool wanted);
    void SetWantsPhysics(Component& component, bool wanted);
    void RunUpdate(float deltaTime);
    void RunPhysics(float fixedDeltaTime);
    void FlushDestroyed();
    void Broadcast(const std::function<void(Component&)>& call);
    void CompactLists();

    FrameLoop& _loop;
    std::vector<std::unique_ptr<Node>> _roots;
    std::unordered_map<std::uint64_t, Node*> _nodesById;
    std::uint64_t _nextId = 1;
    std::uint64_t _templateHolderId = 0;

    std::vector<Component*> _startQueue, _startScratch;
    std::vector<Component*> _updates;
    std::vector<Component*> _physics;
    int _iterating = 0;
    bool _listsDirty = false;
    std::vector<std::uint64_t> _destroyQueue;

    std::vector<std::pair<const void*, std::unique_ptr<ServiceBase>>> _services;
    std::vector<Subscription> _loopSubscriptions;

    static inline Scene* _active = nullptr;
};

template <class T>
T& Scene::Service()
{
    if (T* existing = FindService<T>()) {
        return *existing;
    }
    std::unique_ptr<ServiceHolder<T>> holder;
    if constexpr (std::is_constructible_v<T, Scene&>) {
        holder = std::make_unique<ServiceHolder<T>>(*this);
    } else {
        holder = std::make_unique<ServiceHolder<T>>();
    }
    T& value = holder->value;
    _services.emplace_back(ServiceKey<T>(), std::move(holder));
    return value;
}

template <class T>
T* Scene::FindService() const
{
    for (const auto& [key, service] : _services) {
        if (key == ServiceKey<T>()) {
            return &static_cast<ServiceHolder<T>*>(service.get())->value;
        }
    }
    return nullptr;
}

}  // namespace tuko::engine
