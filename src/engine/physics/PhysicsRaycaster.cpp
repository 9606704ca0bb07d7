/*
 * Passes a ray to the scene's PhysicsWorld and returns the struck node; a miss or an inactive
 * component gives nullptr and leaves the caller's hit untouched.
 */
#include "engine/physics/PhysicsRaycaster.h"

#include "engine/scene/Scene.h"

namespace tuko::engine {

Node* PhysicsRaycaster::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit) const
{
    if (!IsActiveAndEnabled()) {
        return nullptr;
    }
    RaycastHit found;
    if (!GetScene().Service<PhysicsWorld>().Raycast(origin, direction, found, maxDistance, eventMask)) {
        return nullptr;
    }
    if (hit) {
        *hit = found;
    }
    return found.node;
}

}  // namespace tuko::engine
