#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "foundation/IObjectPool.h"

namespace tuko {

// Plain objects made by a factory and reused last in, first out. For heap objects use
// T = std::unique_ptr<X>, so the pool owns what it holds.
template <class T>
class ObjectPool final : public IObjectPool<T> {
public:
    explicit ObjectPool(std::function<T()> factory) : _factory(std::move(factory)) {}

    T GetInstance() override
    {
        if (_stack.empty()) {
            return _factory();
        }
        T instance = std::move(_stack.back());
        _stack.pop_back();
        return instance;
    }

    void ReturnInstance(T instance) override { _stack.push_back(std::move(instance)); }
    void ClearInstances() override { _stack.clear(); }

    std::size_t Count() const { return _stack.size(); }

private:
    std::function<T()> _factory;
    std::vector<T> _stack;
};

}  // namespace tuko
