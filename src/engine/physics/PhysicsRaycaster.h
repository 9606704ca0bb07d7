#pragma once

#include <glm/glm.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

// Lets pointer taps reach 3D colliders: sits on the world camera; the pointer dispatcher
// casts the camera's screen-point ray through it and sends the tap to the node it returns.
// Disabled, it returns nothing (hubs switch it off while they are not fully shown).
class PhysicsRaycaster final : public Cloneable<PhysicsRaycaster> {
public:
    LayerMask eventMask = PhysicsWorld::DefaultRaycastLayers;
    float maxDistance = PhysicsWorld::Unlimited;

    // The node of the first collider along the ray on the event mask, or nullptr.
    Node* Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit = nullptr) const;
};

}  // namespace tuko::engine
