/*
 * Lays a curve of depth and tilt over a finished vertical layout. Each pass reads the children's x
 * and y, which it leaves as they are, and overwrites only z and the x angle, so running it both
 * every frame and after each arrangement adds nothing up.
 */
#include "ui/UILayoutGroup.h"

#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko {

void UILayoutGroup::OnCreate()
{
    engine::VerticalLayoutGroup::OnCreate();
    RequestUpdate(true);
}

void UILayoutGroup::OnUpdate(float /*deltaTime*/) { Sink(); }

void UILayoutGroup::OnArranged() { Sink(); }

void UILayoutGroup::OnUpdatedChild(engine::RectTransform& /*child*/, float /*t*/) {}

void UILayoutGroup::Sink()
{
    if (!settings) {
        return;
    }
    const engine::Node& node = GetNode();
    const auto* rect = node.Get<engine::RectTransform>();
    const auto* parentRect = rect ? rect->ParentRect() : nullptr;
    if (!rect || !parentRect) {
        return;
    }
    const float y0 = rect->AnchoredPosition3D().y;
    const float h = parentRect->Size().y;
    if (h <= 0.0f) {
        return;
    }
    BeforeSink();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        engine::Node& childNode = node.Child(i);
        auto* child = childNode.Get<engine::RectTransform>();
        if (!child || !childNode.ActiveInHierarchy()) {
            continue;
        }
        if (const auto* element = childNode.Get<engine::LayoutElement>(); element && element->ignoreLayout) {
            continue;
        }
        const glm::vec3 p = child->AnchoredPosition3D();
        // A child's y is negative below the list's origin, and y0 is how far the list itself is
        // shifted in its parent. With y0 = 100, h = 400 and p.y = -300, t is (300 - 100) / 400 =
        // 0.5, which already takes the negative tilt below.
        const float t = (-p.y - y0) / h;
        const float b = settings->SinkCurve().Evaluate(t);
        child->SetAnchoredPosition3D({p.x, p.y, b * settings->SinkAmount()});
        glm::vec3 euler = childNode.LocalEulerAngles();
        euler.x = t < 0.5f ? b * settings->RotateAmount() : b * -settings->RotateAmount();
        childNode.SetLocalEulerAngles(euler);
        OnUpdatedChild(*child, b);
    }
}

}  // namespace tuko
