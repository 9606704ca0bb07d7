#pragma once

#include <glm/glm.hpp>

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"

namespace tuko::engine {

class RectTransform;

// Moves its content (a child of the viewport) by dragging, with inertia after release, and
// never past the content's edges. The normalized position runs 0..1 over the scrollable range:
// x 0 shows the left end, y 1 shows the top.
class ScrollView : public Cloneable<ScrollView, PointerHandler> {
public:
    ScrollView() : Cloneable<ScrollView, PointerHandler>(PointerDown | PointerDrag) {}
    ScrollView(const ScrollView& other)
        : Cloneable<ScrollView, PointerHandler>(other), content(other.content), viewport(other.viewport), horizontal(other.horizontal),
          vertical(other.vertical), inertia(other.inertia), decelerationRate(other.decelerationRate)
    {
    }

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // none: this node's rectangle
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of speed left after a second

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(const glm::vec2& position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    glm::vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    Event<glm::vec2> ValueChanged;

    void OnPointerDown(const PointerData&) override { StopMovement(); }
    void OnBeginDrag(const PointerData& data) override;
    void OnDrag(const PointerData& data) override;
    void OnEndDrag(const PointerData& data) override;

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float deltaTime) override;
    void OnCloned(const CloneMap& map) override;

private:
    RectTransform* Viewport() const;
    // Content and viewport corners in the viewport's space.
    bool Bounds(glm::vec2& contentMin, glm::vec2& contentSize, glm::vec2& viewMin, glm::vec2& viewSize) const;
    // Moves the content by an offset in canvas units, clamped; returns what was applied.
    glm::vec2 MoveContent(glm::vec2 offset);

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
};

}  // namespace tuko::engine
