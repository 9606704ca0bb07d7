/*
 * Turns a node's layout rectangle into screen pixels through its canvas's output transform, giving
 * none without a RectTransform or a ScreenOverlay canvas.
 */
#include "ui/FocusTarget.h"

#include <glm/glm.hpp>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko {

std::optional<ScreenRect> ScreenRectOf(const engine::Node& node)
{
    const auto* rect = node.Get<engine::RectTransform>();
    const engine::Canvas* canvas = node.GetInParent<engine::Canvas>();
    if (!rect || !canvas || canvas->mode != engine::CanvasMode::ScreenOverlay) {
        return std::nullopt;
    }
    const glm::mat4 toScreen = canvas->LocalToOutput(node);
    const glm::vec2 a = glm::vec2(toScreen * glm::vec4(rect->RectMin(), 0.0f, 1.0f));
    const glm::vec2 b = glm::vec2(toScreen * glm::vec4(rect->RectMax(), 0.0f, 1.0f));
    // A mirrored transform can swap the corners, so sorting each axis keeps min below max.
    return ScreenRect{glm::min(a, b), glm::max(a, b)};
}

}  // namespace tuko
