/*
 * Projects a world point through the custom projector or else the world camera, and judges
 * nearness from the resulting x.
 */
#include "ui/WorldViewport.h"

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "foundation/GameLoop.h"

namespace tuko {

std::optional<float> WorldViewport::ViewportX(const glm::vec3& worldPoint) const
{
    if (_projector) {
        // An empty result from the projector is final; the camera is not tried after it.
        return _projector(worldPoint);
    }
    const engine::Node* cameraNode = GameLoop::WorldCamera();
    const engine::Camera* camera = cameraNode ? cameraNode->Get<engine::Camera>() : nullptr;
    if (!camera) {
        return std::nullopt;
    }
    return camera->WorldToViewportPoint(worldPoint).x;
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
