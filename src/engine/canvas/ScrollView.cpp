/*
 * Scrolls by moving the content's anchored position, with the content's lower corner held between
 * two limits taken from the viewport. Bounds measures both rectangles in one space, and the
 * position getter, the setter and MoveContent all start from it. Dragging passes pointer movement
 * to MoveContent and records a velocity, which OnUpdate spends through the same MoveContent after
 * release, so both obey the same edges. Without content or a viewport rectangle, Bounds fails and
 * nothing moves.
 */
#include "engine/canvas/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

void ScrollView::OnCloned(const CloneMap& map)
{
    // The copy constructor copies the source's pointers, so they have to be mapped to their
    // counterparts for the clone.
    content = map.Map(content);
    viewport = map.Map(viewport);
}

RectTransform* ScrollView::Viewport() const { return viewport ? viewport : GetNode().Get<RectTransform>(); }

bool ScrollView::Bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const
{
    const RectTransform* view = Viewport();
    if (!content || !view) {
        return false;
    }
    viewMin = view->RectMin();
    viewSize = view->Size();
    contentSize = content->Size();
    // The content's pivot sits where its anchors and anchored position put it.
    contentMin = content->ReferencePoint() + content->AnchoredPosition() + content->RectMin();
    return true;
}

glm::vec2 ScrollView::NormalizedPosition() const
{
    glm::vec2 cMin, cSize, vMin, vSize;
    if (!Bounds(cMin, cSize, vMin, vSize)) {
        return glm::vec2(0.0f);
    }
    glm::vec2 out(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = cSize[a] - vSize[a];
        // Content no larger than the viewport has no range to divide by, so its position reads as
        // 0.
        out[a] = range > 1e-4f ? (vMin[a] - cMin[a]) / range : 0.0f;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(const glm::vec2& position)
{
    glm::vec2 cMin, cSize, vMin, vSize;
    if (!Bounds(cMin, cSize, vMin, vSize)) {
        return;
    }
    const glm::vec2 before = NormalizedPosition();
    glm::vec2 offset(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = std::max(cSize[a] - vSize[a], 0.0f);
        // With a view from -50 to 50 and content 300 wide, the range is 200, so position 0.25 puts
        // the content's left edge at -100. Content smaller than the view has range 0 and lines up
        // with the view's lower edge.
        const float wanted = vMin[a] - std::clamp(position[a], 0.0f, 1.0f) * range;
        offset[a] = wanted - cMin[a];
    }
    content->SetAnchoredPosition(content->AnchoredPosition() + offset);
    if (NormalizedPosition() != before) {
        ValueChanged.Raise(NormalizedPosition());
    }
}

glm::vec2 ScrollView::MoveContent(glm::vec2 offset)
{
    glm::vec2 cMin, cSize, vMin, vSize;
    if (!Bounds(cMin, cSize, vMin, vSize)) {
        return glm::vec2(0.0f);
    }
    if (!horizontal) {
        offset.x = 0.0f;
    }
    if (!vertical) {
        offset.y = 0.0f;
    }
    glm::vec2 applied(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float range = std::max(cSize[a] - vSize[a], 0.0f);
        // Content min may go from vMin (start) down to vMin - range (end).
        const float target = std::clamp(cMin[a] + offset[a], vMin[a] - range, vMin[a]);
        // The difference from the current place is what really moved, which can be less than the
        // offset asked for, or zero at an edge.
        applied[a] = target - cMin[a];
    }
    if (applied != glm::vec2(0.0f)) {
        content->SetAnchoredPosition(content->AnchoredPosition() + applied);
        ValueChanged.Raise(NormalizedPosition());
    }
    return applied;
}

void ScrollView::OnBeginDrag(const PointerData&)
{
    _dragging = true;
    _velocity = glm::vec2(0.0f);
}

void ScrollView::OnDrag(const PointerData& data)
{
    const Canvas* canvas = GetNode().GetInParent<Canvas>();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pointer deltas are divided by the canvas scale to get canvas units: 30 at scale 2 moves the
    // content by 15.
    const glm::vec2 offset = data.delta / scale;
    MoveContent(offset);
    // The floor avoids dividing by zero and keeps a very short frame from producing a huge
    // velocity.
    const float dt = std::max(Loop().GetClock().UnscaledDeltaTime(), 1.0f / 240.0f);
    // Averaging with the last value smooths uneven pointer input: from rest, a steady 600 units
    // per second reads as 300, then 450.
    _velocity = glm::mix(_velocity, offset / dt, 0.5f);
}

void ScrollView::OnEndDrag(const PointerData&)
{
    _dragging = false;
    if (!inertia) {
        _velocity = glm::vec2(0.0f);
    }
}

void ScrollView::OnUpdate(float)
{
    const float dt = Loop().GetClock().UnscaledDeltaTime();
    // During a drag the velocity is kept for the release. Afterwards, anything under one unit per
    // second counts as stopped.
    if (_dragging || dt <= 0.0f || glm::length(_velocity) < 1.0f) {
        if (!_dragging) {
            _velocity = glm::vec2(0.0f);
        }
        return;
    }
    const glm::vec2 wanted = _velocity * dt;
    const glm::vec2 applied = MoveContent(wanted);
    for (int a = 0; a < 2; ++a) {
        // A shortfall means this axis was clamped or is switched off, so only its own speed is
        // dropped and the other axis glides on.
        if (std::abs(applied[a] - wanted[a]) > 1e-3f) {
            _velocity[a] = 0.0f;  // hit an edge
        }
    }
    // Using dt as the exponent makes the slowdown independent of frame rate: two frames of 0.01 s
    // slow it as much as one of 0.02 s.
    _velocity *= std::pow(decelerationRate, dt);
}

}  // namespace tuko::engine
