#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class btRigidBody;
class btCompoundShape;

namespace tuko::engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, for the next step
    Acceleration,    // like Force, ignoring mass
    Impulse,         // an instant push, newton-seconds
    VelocityChange,  // an instant change of velocity, ignoring mass
};

// A body made of the colliders on its node. Dynamic: the physics moves the node (setting
// the node's pose by hand teleports the body, keeping its velocity). Kinematic: the body
// follows the node, moving as fast as the node moved over the last step, and pushes dynamic
// bodies with that speed.
class RigidBody final : public Component {
public:
    explicit RigidBody(float mass = 1.0f, bool kinematic = false);
    RigidBody(const RigidBody& other);
    ~RigidBody() override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RigidBody>(*this); }

    float Mass() const { return _mass; }
    void SetMass(float mass);
    bool IsKinematic() const { return _kinematic; }
    // Switching to kinematic stops the body; switching back starts it from rest.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetDrag(float linear, float angular);
    // Fast small bodies pass through thin colliders between two steps; with a radius (world
    // units, about the body's own) a body moving further than that in a step is swept instead.
    float ContinuousCollision() const { return _continuousRadius; }
    void SetContinuousCollision(float radius);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Where the physics has the body (the node follows after each step).
    glm::vec3 Position() const;
    const std::vector<Collider*>& Colliders() const { return _colliders; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    // Gathers the enabled colliders of the node into the body's shape.
    void RebuildShape();
    void ApplyMassAndFlags();
    void ApplyScale(const glm::vec3& scale);
    void SyncFromNode(bool teleport);
    void WriteToNode();

    float _mass;
    bool _kinematic;
    bool _useGravity = true;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    float _continuousRadius = 0.0f;

    PhysicsWorld* _world = nullptr;
    std::unique_ptr<btCompoundShape> _compound;
    std::unique_ptr<btRigidBody> _body;
    std::vector<Collider*> _colliders;  // in the compound's child order
    glm::mat4 _syncedMatrix{0.0f};
    glm::vec3 _syncedScale{1.0f};
    int _syncedLayer = -1;
    bool _inWorld = false;
    bool _direct = false;  // the single collider's shape is the body's shape
};

}  // namespace tuko::engine
