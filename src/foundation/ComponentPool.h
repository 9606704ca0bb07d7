#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Log.h"
#include "foundation/SceneObjectPool.h"

namespace tuko {

// Copies of a template component, made by copying the template's node tree. A copy starts in
// the template's active state at the scene's top level; a returned one has its node switched
// off; reuse is last in, first out.
template <class T>
class ComponentPool final : public IObjectPool<T*> {
    static_assert(std::is_base_of_v<engine::Component, T>, "pools of components hold components");

public:
    explicit ComponentPool(T& original) : _original(&original), _stack(original.GetScene()) {}

    T* GetInstance() override
    {
        engine::Node* node = nullptr;
        if (void* pooled = _stack.PopLive(node)) {
            return static_cast<T*>(pooled);
        }
        engine::Node& copy = _stack.GetScene().Instantiate(_original->GetNode());
        T* instance = copy.Get<T>();
        if (!instance) {
            engine::log::Error("ComponentPool - the template's component cannot be copied (" + _original->GetNode().Name() +
                               "); derive it from engine::Cloneable");
            _stack.GetScene().Destroy(copy);
        }
        return instance;
    }

    void ReturnInstance(T* instance) override
    {
        if (instance) {
            _stack.Push(instance->GetNode(), instance);
        }
    }

    // Destroys the nodes of the pooled components (at the end of the frame).
    void ClearInstances() override { _stack.DestroyAll(); }

    std::size_t Count() const { return _stack.Count(); }
    T& Original() const { return *_original; }

private:
    T* _original;
    detail::PooledNodeStack _stack;
};

}  // namespace tuko
