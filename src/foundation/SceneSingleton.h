#pragma once

#include "engine/scene/Component.h"

namespace tuko {

// Base of the managers: the first instance of T created registers itself as T's one instance.
// A second instance stays alive but unregistered; destroying it leaves the first in place.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() { return _instance; }
    static bool Exists() { return _exists; }

protected:
    // Subclasses that override these call the base first.
    void OnCreate() override
    {
        if (_exists) {
            return;
        }
        _instance = static_cast<T*>(this);
        _exists = true;
    }
    void OnDestroy() override
    {
        if (_instance == static_cast<T*>(this)) {
            _instance = nullptr;
            _exists = false;
        }
    }

private:
    static inline T* _instance = nullptr;
    static inline bool _exists = false;
};

}  // namespace tuko
