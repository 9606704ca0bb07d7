/*
 * Owns the node tree and drives its components from the frame loop. New nodes are indexed by an id
 * that is not reused, and deferred work holds ids rather than pointers, so a node that has since
 * died is simply not found. Components are started and stepped from flat lists of raw pointers;
 * removal writes null into a slot, and the slots are compacted once no walk is running.
 * Destruction runs the hooks over the whole subtree while it is still allocated, clears those
 * lists, and only then frees it.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

namespace tuko::engine {

Scene::Scene(FrameLoop& loop) : _loop(loop)
{
    if (!_active) {
        _active = this;
    }
    _loopSubscriptions.push_back(loop.AddHook(FramePhase::Update, [this](float dt) { RunUpdate(dt); }));
    _loopSubscriptions.push_back(loop.AddHook(FramePhase::PhysicsStep, [this](float dt) { RunPhysics(dt); }));
    _loopSubscriptions.push_back(loop.AddHook(FramePhase::EndOfFrame, [this](float) { FlushDestroyed(); }));
    _loopSubscriptions.push_back(
        loop.Paused.Subscribe([this](bool paused) { Broadcast([paused](Component& c) { c.OnPause(paused); }); }));
    _loopSubscriptions.push_back(loop.Quitting.Subscribe([this] { Broadcast([](Component& c) { c.OnQuit(); }); }));
}

Scene::~Scene()
{
    _loopSubscriptions.clear();  // the loop must not reach into a scene being taken apart
    while (!_roots.empty()) {
        DestroyImmediate(*_roots.back());
    }
    // Services outlive the nodes so that OnDestroy hooks can still use them. They are popped one
    // by one because a vector does not promise the order in which it destroys its elements.
    while (!_services.empty()) {
        _services.pop_back();
    }
    if (_active == this) {
        _active = nullptr;
    }
}

Node& Scene::CreateNode(std::string name, Node* parent)
{
    const std::uint64_t id = _nextId++;
    // The constructor is private to Node and its friends, which rules out make_unique.
    std::unique_ptr<Node> node(new Node(*this, std::move(name), id));
    Node& created = *node;
    created._parent = parent;
    created._activeInHierarchy = parent ? parent->ActiveInHierarchy() : true;
    SiblingsOf(parent).push_back(std::move(node));
    _nodesById.emplace(id, &created);
    return created;
}

Node& Scene::Instantiate(const Node& original, Node* parent)
{
    CloneMap map;
    std::vector<Component*> made;
    Node& root = CloneTree(original, parent, map, made);
    root.SetName(original.Name() + "(Clone)");
    // Every copy is told of the clone map before any OnCreate runs, so references between copied
    // objects can be redirected first.
    for (Component* c : made) {
        c->OnCloned(map);
    }
    for (Component* c : made) {
        if (!c->_destroyed) {
            c->OnCreate();
            c->RefreshEnabledState();
        }
    }
    return root;
}

Node& Scene::CreateTemplate(std::string name)
{
    // The holder is remembered by id, so if it has been destroyed the lookup fails and a new one
    // is made. Ids start at 1, which leaves 0 to mean no holder yet.
    Node* holder = FindById(_templateHolderId);
    if (!holder) {
        holder = &CreateNode("[Templates]");
        holder->SetActive(false);
        _templateHolderId = holder->Id();
    }
    return CreateNode(std::move(name), holder);
}

Node& Scene::CloneTree(const Node& original, Node* parent, CloneMap& map, std::vector<Component*>& made)
{
    Node& copy = CreateNode(original.Name(), parent);
    map._map[&original] = &copy;
    copy._localPosition = original._localPosition;
    copy._localRotation = original._localRotation;
    copy._localScale = original._localScale;
    copy._layer = original._layer;
    copy._activeSelf = original._activeSelf;
    // Computed from the new parent, not copied: a template is inactive only through its holder, so
    // its copy under an active parent is active. It must be set before the children are cloned,
    // since they read it.
    copy._activeInHierarchy = original._activeSelf && (parent ? parent->ActiveInHierarchy() : true);
    for (const auto& component : original._components) {
        if (component->_destroyed) {
            continue;
        }
        // A component whose Clone returns null is left out of the copy. The others bypass Attach,
        // which would run OnCreate before the rest of the tree exists.
        if (std::unique_ptr<Component> clone = component->Clone()) {
            clone->_node = &copy;
            map._map[component.get()] = clone.get();
            made.push_back(clone.get());
            copy._components.push_back(std::move(clone));
        }
    }
    for (const auto& child : original._children) {
        CloneTree(*child, &copy, map, made);
    }
    return copy;
}

std::vector<std::unique_ptr<Node>>& Scene::SiblingsOf(Node* parent)
{
    return parent ? parent->_children : _roots;
}

Node* Scene::FindById(std::uint64_t id) const
{
    const auto it = _nodesById.find(id);
    return it == _nodesById.end() ? nullptr : it->second;
}

Node* Scene::Find(std::string_view path) const
{
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() == first) {
            return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
        }
    }
    return nullptr;
}

void Scene::Destroy(Node& node)
{
    if (node._destroying) {
        return;
    }
    // The flag keeps a node from being queued twice.
    node._destroying = true;
    _destroyQueue.push_back(node.Id());
}

void Scene::DestroyImmediate(Node& node)
{
    if (!_nodesById.contains(node.Id())) {
        return;  // already on its way out (destroyed from an OnDestroy further up)
    }
    // Collected breadth first, parents ahead of children. For A with children B and C, and D under
    // B, the list is A B C D, and the teardown below walks it backwards as D C B A.
    std::vector<Node*> subtree{&node};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (auto& child : subtree[i]->_children) {
            subtree.push_back(child.get());
        }
    }
    // Dropping all ids up front makes a nested DestroyImmediate on any of these nodes return at
    // once, and hides them from FindById.
    for (Node* n : subtree) {
        _nodesById.erase(n->Id());
        n->_destroying = true;
    }
    // Listeners run before any component is torn down, so they still see the subtree whole.
    for (Node* n : subtree) {
        NodeDestroying.Raise(*n);
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        for (std::size_t i = 0; i < (*it)->_components.size(); ++i) {
            Component& c = *(*it)->_components[i];
            if (c._destroyed) {
                continue;
            }
            // The flags change before the hooks run, so Get no longer returns this component from
            // inside them. OnDisable is called only if it was enabled until now.
            const bool wasEnabled = c._enabledState;
            c._enabledState = false;
            c._destroyed = true;
            if (wasEnabled) {
                c.OnDisable();
            }
            c.OnDestroy();
        }
    }
    // Forget every pointer to the dying components before they are freed.
    const auto forget = [](std::vector<Component*>& list) {
        for (auto& c : list) {
            if (c && c->_destroyed) {
                c = nullptr;
            }
        }
    };
    forget(_startQueue);
    forget(_startScratch);
    forget(_updates);
    forget(_physics);
    _listsDirty = true;
    CompactLists();

    // Unlinking first means the sibling list no longer holds the node while its destructors run.
    std::unique_ptr<Node> owned = node.DetachFromParent();
    owned.reset();
}

void Scene::CompactLists()
{
    // Erasing during a walk would shift later entries under its index, so the nulls stay until the
    // outermost walk ends.
    if (_iterating > 0 || !_listsDirty) {
        return;
    }
    const auto isNull = [](const Component* c) { return c == nullptr; };
    std::erase_if(_updates, isNull);
    std::erase_if(_physics, isNull);
    std::erase_if(_startQueue, isNull);
    _listsDirty = false;
}

void Scene::QueueStart(Component& component)
{
    component._startQueued = true;
    _startQueue.push_back(&component);
}

// Adding does not look for an existing entry, so callers must pass true only when the component is
// not yet listed; a second entry would mean two updates per frame.
void Scene::SetWantsUpdate(Component& component, bool wanted)
{
    if (wanted) {
        _updates.push_back(&component);
        return;
    }
    std::replace(_updates.begin(), _updates.end(), &component, static_cast<Component*>(nullptr));
    _listsDirty = true;
    CompactLists();
}

void Scene::SetWantsPhysics(Component& component, bool wanted)
{
    if (wanted) {
        _physics.push_back(&component);
        return;
    }
    std::replace(_physics.begin(), _physics.end(), &component, static_cast<Component*>(nullptr));
    _listsDirty = true;
    CompactLists();
}

void Scene::RunUpdate(float deltaTime)
{
    ++_iterating;
    // Starts queued before this frame run now; components created from here on start next frame.
    _startScratch.clear();
    // Swapping gives this pass a fixed batch, while starts queued by OnStart collect in the other
    // vector for the next frame.
    std::swap(_startQueue, _startScratch);
    for (std::size_t i = 0; i < _startScratch.size(); ++i) {
        Component* c = _startScratch[i];
        if (!c) {
            continue;
        }
        c->_startQueued = false;
        // A component disabled by the time its turn comes leaves the queue without being started.
        if (c->_enabledState && !c->_started) {
            c->_started = true;
            c->OnStart();
        }
    }
    _startScratch.clear();

    // The count is fixed before the loop, so components registered by an OnUpdate wait for the
    // next frame. Entries removed meanwhile become null and are skipped.
    const std::size_t count = _updates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _updates[i];
        if (c && c->_enabledState && c->_started) {
            c->OnUpdate(deltaTime);
        }
    }
    --_iterating;
    CompactLists();
}

void Scene::RunPhysics(float fixedDeltaTime)
{
    ++_iterating;
    const std::size_t count = _physics.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _physics[i];
        // Physics steps also wait for OnStart, which only RunUpdate calls.
        if (c && c->_enabledState && c->_started) {
            c->OnPhysicsStep(fixedDeltaTime);
        }
    }
    --_iterating;
    CompactLists();
}

void Scene::FlushDestroyed()
{
    // Destroying may queue more destruction; keep going until the queue stays empty.
    while (!_destroyQueue.empty()) {
        std::vector<std::uint64_t> batch;
        batch.swap(_destroyQueue);
        for (const std::uint64_t id : batch) {
            // With a parent and its child both queued, destroying the parent removes the child's
            // id too, and the child's turn finds nothing.
            if (Node* node = FindById(id)) {
                DestroyImmediate(*node);
            }
        }
    }
}

void Scene::Broadcast(const std::function<void(Component&)>& call)
{
    // Collected by node id first: a handler may create or destroy nodes.
    std::vector<std::uint64_t> ids;
    std::vector<std::uint64_t> stack;
    // Pushed in reverse so the stack pops the first root first; children are handled the same way,
    // giving parent-first, depth-first order.
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) {
        stack.push_back((*it)->Id());
    }
    while (!stack.empty()) {
        Node* node = FindById(stack.back());
        stack.pop_back();
        if (!node) {
            continue;
        }
        ids.push_back(node->Id());
        for (auto it = node->_children.rbegin(); it != node->_children.rend(); ++it) {
            stack.push_back((*it)->Id());
        }
    }
    for (const std::uint64_t id : ids) {
        Node* node = FindById(id);
        for (std::size_t i = 0; node && i < node->_components.size(); ++i) {
            Component& c = *node->_components[i];
            // Enabled state is not checked, so inactive components also hear about pause and quit.
            if (!c._destroyed) {
                call(c);
            }
            // The call may have destroyed the node, so it is looked up again before its component
            // list is touched.
            node = FindById(id);
        }
    }
}

}  // namespace tuko::engine
