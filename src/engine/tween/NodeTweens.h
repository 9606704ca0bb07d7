#pragma once

// Shorthands on a node, through its scene's Tweens (see Tweens.h for how tweens behave).

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"

namespace tuko::engine {

class Node;
class Tweens;

Tweens& TweensOf(const Node& node);
TweenHandle MoveLocal(Node& node, const glm::vec3& to, float duration);
TweenHandle MoveLocalX(Node& node, float to, float duration);
TweenHandle MoveLocalY(Node& node, float to, float duration);
TweenHandle MoveLocalZ(Node& node, float to, float duration);
TweenHandle Move(Node& node, const glm::vec3& worldTo, float duration);
// Shortest way to the rotation.
TweenHandle RotateLocal(Node& node, const glm::quat& to, float duration);
TweenHandle RotateLocalEuler(Node& node, const glm::vec3& degrees, float duration);
TweenHandle Rotate(Node& node, const glm::quat& worldTo, float duration);
// Adds the Euler angles about the node's own axes, past 360 degrees if asked.
TweenHandle TurnLocal(Node& node, const glm::vec3& degrees, float duration);
TweenHandle ScaleLocal(Node& node, const glm::vec3& to, float duration);
TweenHandle ScaleLocal(Node& node, float uniform, float duration);
TweenHandle ScaleLocalX(Node& node, float to, float duration);
TweenHandle ScaleLocalY(Node& node, float to, float duration);
TweenHandle ScaleLocalZ(Node& node, float to, float duration);
TweenHandle BlendableMoveLocalBy(Node& node, const glm::vec3& by, float duration);
TweenHandle BlendableMoveBy(Node& node, const glm::vec3& worldBy, float duration);
TweenHandle BlendableScaleBy(Node& node, const glm::vec3& by, float duration);
TweenHandle BlendableTurnLocalBy(Node& node, const glm::vec3& degrees, float duration);
// A sequence whose target and link are the node.
TweenSequence NewSequence(Node& node);
int KillTweensOf(const Node& node, bool complete = false);
bool IsTweening(const Node& node);

}  // namespace tuko::engine
