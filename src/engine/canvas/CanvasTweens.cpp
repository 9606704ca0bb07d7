/*
 * Builds tweens that move a rectangle's anchored position or a scroll view's normalized position
 * by reading and writing it through lambdas. Each tween is created on, and linked to, the
 * component's own node.
 */
#include "engine/canvas/CanvasTweens.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

TweenHandle AnchorPosTo(RectTransform& rect, const glm::vec2& to, float duration)
{
    // The lambdas run long after this call returns, so they hold a copied pointer to the
    // component. The link below ends the tween with the node.
    RectTransform* r = &rect;
    return TweensOf(rect.GetNode())
        .To([r] { return r->AnchoredPosition(); }, [r](const glm::vec2& v) { r->SetAnchoredPosition(v); }, to, duration)
        .SetLink(rect.GetNode());
}

TweenHandle AnchorPos3DTo(RectTransform& rect, const glm::vec3& to, float duration)
{
    RectTransform* r = &rect;
    return TweensOf(rect.GetNode())
        .To([r] { return r->AnchoredPosition3D(); }, [r](const glm::vec3& v) { r->SetAnchoredPosition3D(v); }, to, duration)
        .SetLink(rect.GetNode());
}

TweenHandle NormalizedPositionTo(ScrollView& scroll, const glm::vec2& to, float duration)
{
    ScrollView* s = &scroll;
    return TweensOf(scroll.GetNode())
        .To([s] { return s->NormalizedPosition(); }, [s](const glm::vec2& v) { s->SetNormalizedPosition(v); }, to, duration)
        .SetLink(scroll.GetNode());
}

}  // namespace tuko::engine
