#pragma once

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"

namespace tuko::engine {

class RectTransform;

// A horizontal slider with a value from 0 to 1. Pressing or dragging sets the value from the
// pointer; the fill stretches to the value and the handle sits at it.
class Slider : public Cloneable<Slider, PointerHandler> {
public:
    Slider() : Cloneable<Slider, PointerHandler>(PointerDown | PointerDrag) {}
    Slider(const Slider& other)
        : Cloneable<Slider, PointerHandler>(other), fillRect(other.fillRect), handleRect(other.handleRect),
          interactable(other.interactable), _value(other._value)
    {
    }

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    bool interactable = true;

    float Value() const { return _value; }
    // Raises ValueChanged when the value changes.
    void SetValue(float value);
    // For screens that show a stored setting: moves the slider, tells nobody.
    void SetValueWithoutNotify(float value);

    Event<float> ValueChanged;

    void OnPointerDown(const PointerData& data) override;
    void OnBeginDrag(const PointerData& data) override { OnDrag(data); }
    void OnDrag(const PointerData& data) override;

protected:
    void OnCloned(const CloneMap& map) override;
    void OnStart() override { UpdateVisuals(); }

private:
    void SetFromPointer(const glm::vec2& screenPoint);
    void UpdateVisuals();

    float _value = 0.0f;
};

}  // namespace tuko::engine
