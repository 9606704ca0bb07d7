#pragma once

#include <glm/glm.hpp>

#include "engine/tween/Tweens.h"

namespace tuko::engine {

class RectTransform;
class ScrollView;

// Tween shorthands for the interface, linked to the node (killed with it) and targeting it.
TweenHandle AnchorPosTo(RectTransform& rect, const glm::vec2& to, float duration);
TweenHandle AnchorPos3DTo(RectTransform& rect, const glm::vec3& to, float duration);
TweenHandle NormalizedPositionTo(ScrollView& scroll, const glm::vec2& to, float duration);

}  // namespace tuko::engine
