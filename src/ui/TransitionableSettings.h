#pragma once

namespace tuko {

// Base of the effects' settings: how far apart consecutive orders start.
class TransitionableSettings {
public:
    virtual ~TransitionableSettings() = default;

    float OrderDelay() const { return _orderDelay; }
    void SetOrderDelay(float seconds) { _orderDelay = seconds; }

protected:
    float _orderDelay = 0.05f;
};

}  // namespace tuko
