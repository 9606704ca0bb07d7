#include "ui/AnchoredPosition.h"

#include "engine/scene/Node.h"

namespace tuko {

glm::vec3 GetAnchoredPosition3D(const engine::Node& node) { return node.LocalPosition(); }

void SetAnchoredPosition3D(engine::Node& node, const glm::vec3& position) { node.SetLocalPosition(position); }

}  // namespace tuko
