/*
 * Moves a prop between being held, being thrown and falling from the sky. Prepare makes it
 * kinematic on the character layer, and Release carries it over to the world camera's view and
 * throws it. Reuse skips the hand and drops it from above the spawn target. The three share a
 * cached list of renderer nodes, because the layer has to change on those as well as on the prop's
 * own node. ShouldDespawn only reports that the prop has fallen far enough; taking it back is the
 * caller's job.
 */
#include "world/characters/EvilProp.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/RandomSource.h"

namespace tuko {

namespace {

float Uniform(RandomSource& random, float low, float high)
{
    return low + static_cast<float>(random.NextDouble()) * (high - low);
}

}  // namespace

engine::RigidBody* EvilProp::Body() const
{
    return GetNode().Get<engine::RigidBody>();
}

void EvilProp::GatherRenderers()
{
    // The search runs once per prop, so renderers added below the node afterwards would not change
    // layer with it.
    if (_gathered) {
        return;
    }
    _gathered = true;
    for (engine::MeshRenderer* renderer : GetNode().GetAllInChildren<engine::MeshRenderer>(true)) {
        _rendererNodes.push_back(&renderer->GetNode());
    }
}

void EvilProp::SetRendererLayer(int layer)
{
    for (engine::Node* node : _rendererNodes) {
        node->SetLayer(layer);
    }
}

void EvilProp::Prepare()
{
    GatherRenderers();
    if (engine::RigidBody* body = Body()) {
        body->SetKinematic(true);
    }
    engine::Node& node = GetNode();
    // Only the local pose is reset, so the prop must already be parented to its holder to end up
    // in the hand.
    node.SetLocalPosition(glm::vec3(0.0f));
    node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    node.SetLocalScale(glm::vec3(1.0f));
    SetRendererLayer(static_cast<int>(engine::LayerId::Character));
    // The node's own layer too: its colliders must stay out of the board's queries while held.
    node.SetLayer(static_cast<int>(engine::LayerId::Character));
}

// Solves the ballistic arc for a fixed angle e: speed² = g * d² / (2 * cos² e * (d * tan e + h)),
// with d the flat distance and h the drop to the aim. For d = 4, h = 0 and gravity 9.81 that is
// about 7.16 units per second, before the extra lift is added.
glm::vec3 EvilProp::ThrowVelocity(const glm::vec3& from, const glm::vec3& aim, float gravity)
{
    const glm::vec3 flat(aim.x - from.x, 0.0f, aim.z - from.z);
    const float d = glm::length(flat);
    float heading = 0.0f;
    if (d > 0.0f) {
        heading = glm::degrees(std::acos(glm::clamp(flat.z / d, -1.0f, 1.0f)));
    }
    // acos gives only 0 to 180 degrees, so the side comes from the sign of x: an aim straight
    // along -x yields 90, which becomes -90.
    if (!(aim.x > from.x)) {
        heading = -heading;
    }
    const float elevation = glm::radians(ThrowElevationDegrees);
    const float h = from.y - aim.y;
    // A throw from far below its target cannot land at this angle; aim as steep as it allows
    // rather than taking the root of a negative number.
    const float denominator = std::max(d * std::tan(elevation) + h, 1e-3f);
    const float speed = std::sqrt(d * d * gravity * 0.5f / denominator) / std::cos(elevation);
    const glm::quat turn = glm::angleAxis(glm::radians(heading), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 launch(0.0f, speed * std::sin(elevation), speed * std::cos(elevation));
    return turn * launch + glm::vec3(0.0f, 1.0f, 0.0f);
}

void EvilProp::Release(engine::Node& world, const glm::vec3& target, const engine::Camera& characterCamera,
                       const engine::Camera& worldCamera, RandomSource& random)
{
    GatherRenderers();
    engine::Node& node = GetNode();
    // The third component of the screen point is the distance from the camera. Passing it on puts
    // the prop as far in front of the world camera as it was from the character camera.
    const glm::vec3 screen = characterCamera.WorldToScreenPoint(node.Position());
    const glm::vec3 position = worldCamera.ScreenToWorldPoint(screen);
    node.SetParent(&world, true);
    node.SetPosition(position);
    const int propLayer = static_cast<int>(engine::LayerId::Prop);
    node.SetLayer(propLayer);
    SetRendererLayer(propLayer);

    // The aim scatters by up to 0.2 on x and z. Both draws happen before the body check, so a prop
    // without a body uses up as many random numbers as one with a body.
    const glm::vec3 aim = target + glm::vec3(Uniform(random, -0.2f, 0.2f), 0.0f, Uniform(random, -0.2f, 0.2f));
    engine::RigidBody* body = Body();
    if (!body) {
        return;
    }
    body->SetKinematic(false);
    const float gravity = glm::length(GetScene().Service<engine::PhysicsWorld>().Gravity());
    body->SetVelocity(ThrowVelocity(position, aim, gravity));
}

void EvilProp::Reuse(const engine::Node& spawnTarget, RandomSource& random, float unit)
{
    GatherRenderers();
    engine::Node& node = GetNode();
    const int propLayer = static_cast<int>(engine::LayerId::Prop);
    node.SetLayer(propLayer);
    SetRendererLayer(propLayer);
    engine::RigidBody* body = Body();
    if (body) {
        body->SetKinematic(false);
    }
    const float x = Uniform(random, -2.0f, 2.0f);
    const float y = 25.0f + Uniform(random, 0.0f, 10.0f);
    const float z = Uniform(random, -2.0f, 2.0f);
    // With unit 0.5 the prop starts 12.5 to 17.5 above the target and at most 1 to either side;
    // the starting fall speed below shrinks to 10 in the same way.
    node.SetPosition(spawnTarget.Position() + glm::vec3(x, y, z) * unit);
    node.SetRotation(spawnTarget.Rotation());
    if (body) {
        body->SetVelocity(glm::vec3(0.0f, -20.0f * unit, 0.0f));
        glm::vec3 axis(Uniform(random, -1.0f, 1.0f), Uniform(random, -1.0f, 1.0f), Uniform(random, -1.0f, 1.0f));
        const float length = glm::length(axis);
        // Three draws close to zero have no usable direction, so the spin falls back to the
        // vertical axis instead of dividing by almost nothing.
        axis = length > 1e-4f ? axis / length : glm::vec3(0.0f, 1.0f, 0.0f);
        body->SetAngularVelocity(axis * 10.0f);
    }
}

bool EvilProp::ShouldDespawn() const
{
    // The node follows the body after every step, and is the truth after a teleport.
    return GetNode().Position().y <= DespawnHeight;
}

}  // namespace tuko
