#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace tuko::engine {

class RectTransform;

enum class LayoutAxis : std::uint8_t { Horizontal, Vertical };
enum class ChildAlignment : std::uint8_t { Start, Center, End };  // across the axis: top/left first

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lines up the active children of its node along one axis, from the top-left, with padding
// and spacing. A child's length along the axis is its LayoutElement's preferred size (at least
// its minimum), else its current size. Children keep their anchored depth (z).
class LayoutGroup : public Cloneable<LayoutGroup> {
public:
    LayoutAxis axis = LayoutAxis::Vertical;
    Padding padding;
    float spacing = 0.0f;
    ChildAlignment childAlignment = ChildAlignment::Start;
    // Stretch children across the axis to the group's inner size.
    bool controlChildCrossSize = false;
    // Grow or shrink the group along the axis to hold its children (a scroll view's content).
    bool fitToContent = false;

    // Called by the canvas each layout pass, before and after the group's own rectangle.
    void FitToContent();
    void Arrange();
    // Length of the children along the axis with padding and spacing.
    float ContentLength() const;

protected:
    // After every arrangement; lists that move their children further hook in here.
    virtual void OnArranged() {}

private:
    float ChildLength(const RectTransform& child) const;
};

// The two usual flavours.
class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, LayoutGroup> {
public:
    HorizontalLayoutGroup() { axis = LayoutAxis::Horizontal; }
};
class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, LayoutGroup> {
public:
    VerticalLayoutGroup() { axis = LayoutAxis::Vertical; }
};

}  // namespace tuko::engine
