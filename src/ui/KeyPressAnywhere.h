#pragma once

#include <functional>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace tuko {

// For a screen that is one big button ("tap to go on"): Enter or Space presses it, while its
// node is active, its screen is on top and takes input, and no button there holds the focus.
class KeyPressAnywhere : public engine::Component {
public:
    explicit KeyPressAnywhere(std::function<void()> press) : _press(std::move(press)) {}

protected:
    void OnCreate() override;
    void OnDestroy() override { _keys.Reset(); }

private:
    std::function<void()> _press;
    engine::Subscription _keys;
};

}  // namespace tuko
