/*
 * Converts a pointer's place along the slider's rectangle into a value from 0 to 1, and shows it
 * by setting x anchors on the fill and handle. Presses and drags go through SetFromPointer to
 * SetValue, which leaves clamping and drawing to SetValueWithoutNotify and raises the event only
 * if the clamped value differs.
 */
#include "engine/canvas/Slider.h"

#include <algorithm>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

void Slider::OnCloned(const CloneMap& map)
{
    fillRect = map.Map(fillRect);
    handleRect = map.Map(handleRect);
}

void Slider::SetValue(float value)
{
    const float old = _value;
    SetValueWithoutNotify(value);
    if (_value != old) {
        ValueChanged.Raise(_value);
    }
}

void Slider::SetValueWithoutNotify(float value)
{
    _value = std::clamp(value, 0.0f, 1.0f);
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    if (fillRect) {
        fillRect->anchorMin.x = 0.0f;
        fillRect->anchorMax.x = _value;
    }
    if (handleRect) {
        handleRect->anchorMin.x = handleRect->anchorMax.x = _value;
    }
}

void Slider::SetFromPointer(const glm::vec2& screenPoint)
{
    const RectTransform* rect = GetNode().Get<RectTransform>();
    const Canvas* canvas = GetNode().GetInParent<Canvas>();
    if (!rect || !canvas) {
        return;
    }
    const auto local = canvas->ScreenToLocal(GetNode(), screenPoint);
    const float width = rect->Size().x;
    if (!local || width <= 0.0f) {
        return;
    }
    // RectMin is relative to the pivot, so subtracting it measures from the left edge: width 200,
    // pivot 0.5 and local x 50 give 0.75. A pointer beyond either end is clamped in SetValue.
    SetValue((local->x - rect->RectMin().x) / width);
}

void Slider::OnPointerDown(const PointerData& data)
{
    if (interactable) {
        SetFromPointer(data.position);
    }
}

void Slider::OnDrag(const PointerData& data)
{
    if (interactable) {
        SetFromPointer(data.position);
    }
}

}  // namespace tuko::engine
