#include "progression/select/HubScroller.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace tuko {

void HubScroller::SetRange(const engine::Node& start, const engine::Node& end)
{
    const engine::Node& self = GetNode();
    // In the scroller's own space, where panning does not move them.
    _start = self.InverseTransformPoint(start.Position()).x;
    _end = self.InverseTransformPoint(end.Position()).x;
    Apply();
}

void HubScroller::SetHorizontalNormalizedPosition(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    if (clamped == _value) {
        Apply();
        return;
    }
    _value = clamped;
    Apply();
    ValueChanged.Raise(_value);
}

void HubScroller::Apply()
{
    engine::Node& self = GetNode();
    glm::vec3 position = self.LocalPosition();
    const glm::vec3 scale = self.LocalScale();
    // The focus point stands where the scroller's parent has its origin: under the camera.
    position.x = -(_start + (_end - _start) * _value) * scale.x;
    self.SetLocalPosition(position);
}

float HubScroller::Travel() const
{
    const engine::Node& self = GetNode();
    return self.TransformPoint({_end, 0.0f, 0.0f}).x - self.TransformPoint({_start, 0.0f, 0.0f}).x;
}

float HubScroller::PerPixel() const
{
    const float span = _end - _start;
    if (!camera || span == 0.0f) {
        return 0.0f;
    }
    const engine::Node& self = GetNode();
    const glm::vec3 a = self.TransformPoint({_start, 0.0f, 0.0f});
    const glm::vec3 b = self.TransformPoint({_end, 0.0f, 0.0f});
    const float pixels = std::abs(camera->WorldToScreenPoint(b).x - camera->WorldToScreenPoint(a).x);
    return pixels > 0.0f ? 1.0f / pixels : 0.0f;
}

void HubScroller::OnBeginDrag(const engine::PointerData& /*data*/)
{
    _dragging = true;
    _velocity = 0.0f;
    _lastDragDelta = 0.0f;
}

void HubScroller::OnDrag(const engine::PointerData& data)
{
    // Dragging right brings the left end into view.
    _lastDragDelta = -data.delta.x * PerPixel();
    SetHorizontalNormalizedPosition(_value + _lastDragDelta);
}

void HubScroller::OnEndDrag(const engine::PointerData& /*data*/)
{
    _dragging = false;
    _velocity = _lastDragDelta * 60.0f;  // the last move, as if it went on for a frame a 60th long
}

void HubScroller::OnUpdate(float deltaTime)
{
    if (_dragging || _velocity == 0.0f || deltaTime <= 0.0f) {
        return;
    }
    SetHorizontalNormalizedPosition(_value + _velocity * deltaTime);
    _velocity *= std::pow(decelerationRate, deltaTime);
    if (std::abs(_velocity) < 0.01f || _value <= 0.0f || _value >= 1.0f) {
        _velocity = 0.0f;
    }
}

}  // namespace tuko
