#pragma once

namespace tuko {

// A pool hands out instances and takes them back for reuse. An instance handed out belongs to
// the caller until it is returned; the pool owns what sits on its stack.
template <class T>
class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual T GetInstance() = 0;
    virtual void ReturnInstance(T instance) = 0;
    virtual void ClearInstances() = 0;
};

}  // namespace tuko
