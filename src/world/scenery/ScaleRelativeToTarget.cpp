/*
 * Each update turns the distance to the target into a uniform local scale.
 */
#include "world/scenery/ScaleRelativeToTarget.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene/Node.h"
#include "world/scenery/ScaleRelativeToTargetSettings.h"

namespace tuko {

float ScaleRelativeToTarget::ScaleAt(const ScaleRelativeToTargetSettings& s, float distance)
{
    // Negative with the default distances (20 - 35 = -15), so t falls as distance grows: at 27.5
    // it is 0.5, giving scale 1 + 4 * 0.5 = 3.
    const float span = s.MinScaleDistance() - s.MaxScaleDistance();
    const float t = span == 0.0f ? 0.0f : std::clamp((distance - s.MaxScaleDistance()) / span, 0.0f, 1.0f);
    return s.MinScale() + (s.MaxScale() - s.MinScale()) * t;
}

void ScaleRelativeToTarget::OnUpdate(float /*deltaTime*/)
{
    if (!_settings || !_target) {
        return;
    }
    const float distance = glm::distance(_target->Position(), GetNode().Position());
    GetNode().SetLocalScale(glm::vec3(ScaleAt(*_settings, distance)));
}

}  // namespace tuko
