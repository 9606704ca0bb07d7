/*
 * Places a node's children in a row or column by rewriting their anchors, size and anchored
 * position. FitToContent first sizes the group from its children, then Arrange walks the same
 * children and sets each one after the last. Both use ForEachLaidOut and ChildLength, so the
 * measured length and the placed length follow the same rules.
 */
#include "engine/canvas/LayoutGroup.h"

#include <algorithm>

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

namespace {
// Visits children in sibling order, which becomes their order on the axis. Inactive children,
// those without a RectTransform and those marked ignoreLayout are skipped and take up neither
// length nor spacing.
template <class F>
void ForEachLaidOut(const Node& node, F&& f)
{
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Node& child = node.Child(i);
        if (!child.ActiveSelf()) {
            continue;
        }
        RectTransform* rect = child.Get<RectTransform>();
        const LayoutElement* element = child.Get<LayoutElement>();
        if (!rect || (element && element->ignoreLayout)) {
            continue;
        }
        f(*rect, element);
    }
}
}  // namespace

float LayoutGroup::ChildLength(const RectTransform& child) const
{
    const int a = axis == LayoutAxis::Horizontal ? 0 : 1;
    float length = child.Size()[a];
    if (const LayoutElement* e = child.GetNode().Get<LayoutElement>()) {
        const float preferred = a == 0 ? e->preferredWidth : e->preferredHeight;
        const float minimum = a == 0 ? e->minWidth : e->minHeight;
        // A negative preferred or minimum size means unset; zero is a real value. A preferred 40
        // with a minimum of 60 gives 60.
        if (preferred >= 0.0f) {
            length = preferred;
        }
        if (minimum >= 0.0f) {
            length = std::max(length, minimum);
        }
    }
    return std::max(length, 0.0f);
}

float LayoutGroup::ContentLength() const
{
    float total = axis == LayoutAxis::Horizontal ? padding.left + padding.right : padding.top + padding.bottom;
    int count = 0;
    ForEachLaidOut(GetNode(), [&](const RectTransform& child, const LayoutElement*) {
        total += ChildLength(child);
        ++count;
    });
    // Spacing goes only between children: three of 50 with spacing 5 and padding 10 at both ends
    // make 20 + 150 + 10 = 180. With no children only the padding is left.
    return total + spacing * static_cast<float>(std::max(count - 1, 0));
}

void LayoutGroup::FitToContent()
{
    if (!fitToContent) {
        return;
    }
    if (RectTransform* own = GetNode().Get<RectTransform>()) {
        own->SetSizeWithCurrentAnchors(axis == LayoutAxis::Horizontal ? 0 : 1, ContentLength());
    }
}

void LayoutGroup::Arrange()
{
    const RectTransform* own = GetNode().Get<RectTransform>();
    if (!own) {
        return;
    }
    const glm::vec2 size = own->Size();
    const bool horizontal = axis == LayoutAxis::Horizontal;
    // The room across the axis, after padding; alignment and stretching work within it.
    const float inner = horizontal ? size.y - padding.top - padding.bottom : size.x - padding.left - padding.right;
    float along = horizontal ? padding.left : padding.top;
    ForEachLaidOut(GetNode(), [&](RectTransform& child, const LayoutElement*) {
        const float length = ChildLength(child);
        // Children hang from the group's top-left corner; y runs down into negative values.
        child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
        // Both anchors now share one point, so sizeDelta is used as the child's size itself.
        // Across the axis it is kept unless the group controls that side.
        glm::vec2 childSize = child.sizeDelta;
        if (horizontal) {
            childSize.x = length;
            if (controlChildCrossSize) {
                childSize.y = inner;
            }
        } else {
            childSize.y = length;
            if (controlChildCrossSize) {
                childSize.x = inner;
            }
        }
        child.sizeDelta = childSize;
        const float cross = horizontal ? childSize.y : childSize.x;
        // Negative when the child is larger than the room: 140 in 100 gives -40, so Center shifts
        // it by -20 and it sticks out equally on both sides.
        const float slack = inner - cross;
        const float offset = childAlignment == ChildAlignment::Start ? 0.0f : childAlignment == ChildAlignment::Center ? slack * 0.5f : slack;
        glm::vec3 p = child.AnchoredPosition3D();
        // The anchored position places the pivot, so the pivot's share of the size is added from
        // the left, and the rest of it from the top. In a column with top padding 10, spacing 5
        // and children 50 high with a centred pivot, the first sits at y -(10 + 25) = -35 and the
        // second at -(65 + 25) = -90.
        if (horizontal) {
            p.x = along + childSize.x * child.pivot.x;
            p.y = -(padding.top + offset + childSize.y * (1.0f - child.pivot.y));
        } else {
            p.x = padding.left + offset + childSize.x * child.pivot.x;
            p.y = -(along + childSize.y * (1.0f - child.pivot.y));
        }
        child.SetAnchoredPosition3D(p);
        along += length + spacing;
    });
    // Runs after the last child is placed, so an override can move children without this pass
    // undoing it. A group without a rectangle returns earlier and does not get here.
    OnArranged();
}

}  // namespace tuko::engine
