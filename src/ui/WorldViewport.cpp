#include "ui/WorldViewport.h"

#include "foundation/GameLoop.h"

namespace tuko {

std::optional<float> WorldViewport::ViewportX(const glm::vec3& worldPoint) const
{
    if (_projector) {
        return _projector(worldPoint);
    }
    // The render camera's projection plugs in here once the world camera carries one.
    (void)GameLoop::WorldCamera();
    return std::nullopt;
}

bool WorldViewport::IsNearView(const glm::vec3& worldPoint) const
{
    const std::optional<float> x = ViewportX(worldPoint);
    if (!x) {
        return true;
    }
    return *x > -0.2f && *x < 1.2f;
}

}  // namespace tuko
