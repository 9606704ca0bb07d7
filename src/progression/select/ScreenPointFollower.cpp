/*
 * Projects a world point through the camera on every update and moves the node's rectangle there.
 */
#include "progression/select/ScreenPointFollower.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace tuko {

void ScreenPointFollower::OnCreate()
{
    RequestUpdate(true);
    if (auto* rect = GetNode().Get<engine::RectTransform>()) {
        // Anchors at zero make the anchored position count from the parent's corner.
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    }
    OnUpdate(0.0f);
}

void ScreenPointFollower::OnUpdate(float /*deltaTime*/)
{
    auto* rect = GetNode().Get<engine::RectTransform>();
    if (!rect) {
        return;
    }
    const engine::Canvas* canvas = GetNode().GetInParent<engine::Canvas>();
    // Dividing pixels by the scale gives canvas units; no canvas or a zero scale counts as 1.
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const glm::vec3 point = _camera.WorldToScreenPoint(_target.Position() + _offset);
    rect->SetAnchoredPosition(glm::vec2(point.x, point.y) / scale);
}

}  // namespace tuko
