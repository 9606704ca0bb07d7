#pragma once

#include <glm/vec3.hpp>

namespace tuko {

namespace engine {
class Node;
}

// A UI rectangle's anchored position with its depth (x, y from the anchors, z local). On a node
// without a rectangle it is the local position.
glm::vec3 GetAnchoredPosition3D(const engine::Node& node);
void SetAnchoredPosition3D(engine::Node& node, const glm::vec3& position);

}  // namespace tuko
