/*
 * Reads and writes a position through the node's RectTransform if there is one, else through the
 * node; both functions choose alike, so a value read can be written back.
 */
#include "ui/AnchoredPosition.h"

#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"

namespace tuko {

glm::vec3 GetAnchoredPosition3D(const engine::Node& node)
{
    if (const auto* rect = node.Get<engine::RectTransform>()) {
        return rect->AnchoredPosition3D();
    }
    return node.LocalPosition();
}

void SetAnchoredPosition3D(engine::Node& node, const glm::vec3& position)
{
    if (auto* rect = node.Get<engine::RectTransform>()) {
        rect->SetAnchoredPosition3D(position);
        return;
    }
    node.SetLocalPosition(position);
}

}  // namespace tuko
