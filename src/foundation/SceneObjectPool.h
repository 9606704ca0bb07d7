#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"
#include "foundation/IObjectPool.h"

namespace tuko {

namespace detail {

// The pools' shared stack of scene objects. Each entry keeps the node's id, so a pooled node
// that was destroyed behind the pool's back (with a parent it was left under) is skipped
// instead of being handed out again.
class PooledNodeStack {
public:
    explicit PooledNodeStack(engine::Scene& scene) : _scene(&scene) {}

    template <class T>
    void Push(engine::Node& node, T* payload)
    {
        node.SetActive(false);
        _stack.push_back({node.Id(), payload});
    }

    // The most recently returned live entry, switched on; nullptr when none is left.
    void* PopLive(engine::Node*& node)
    {
        while (!_stack.empty()) {
            const Entry entry = _stack.back();
            _stack.pop_back();
            engine::Node* found = _scene->FindById(entry.id);
            if (found && !found->IsDestroying()) {
                found->SetActive(true);
                node = found;
                return entry.payload;
            }
        }
        node = nullptr;
        return nullptr;
    }

    void DestroyAll()
    {
        for (const Entry& entry : _stack) {
            if (engine::Node* node = _scene->FindById(entry.id)) {
                _scene->Destroy(*node);
            }
        }
        _stack.clear();
    }

    std::size_t Count() const { return _stack.size(); }
    engine::Scene& GetScene() const { return *_scene; }

private:
    struct Entry {
        std::uint64_t id;
        void* payload;
    };
    engine::Scene* _scene;
    std::vector<Entry> _stack;
};

}  // namespace detail

// Copies of a template scene object. A copy starts in the template's active state at the
// scene's top level; a returned one is switched off until it is handed out again.
class SceneObjectPool final : public IObjectPool<engine::Node*> {
public:
    explicit SceneObjectPool(engine::Node& original) : _original(&original), _stack(original.GetScene()) {}

    engine::Node* GetInstance() override
    {
        engine::Node* node = nullptr;
        _stack.PopLive(node);
        return node ? node : &_stack.GetScene().Instantiate(*_original);
    }

    void ReturnInstance(engine::Node* instance) override
    {
        if (instance) {
            _stack.Push(*instance, instance);
        }
    }

    // Destroys the pooled objects (at the end of the frame); handed-out ones are not touched.
    void ClearInstances() override { _stack.DestroyAll(); }

    std::size_t Count() const { return _stack.Count(); }
    engine::Node& Original() const { return *_original; }

private:
    engine::Node* _original;
    detail::PooledNodeStack _stack;
};

}  // namespace tuko
