/*
 * Ties a node to a Bullet rigid body. Enabling it claims the node's active colliders, builds one
 * shape from them, places the body at the node and only then adds it to the world; disabling gives
 * the colliders back as statics. Settings such as mass and drag are stored here and reach Bullet
 * once the body exists, while velocities and forces given earlier are ignored. PhysicsWorld calls
 * SyncFromNode before a step and WriteToNode after it, with _syncedMatrix recording the node
 * matrix both last agreed on.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

// Bullet reads a mass of 0 as immovable, so the mass is kept at 1e-4 or more. A kinematic body
// remembers its mass for when it turns dynamic.
RigidBody::RigidBody(float mass, bool kinematic) : _mass(std::max(mass, 1e-4f)), _kinematic(kinematic) {}

// Copies settings only; the copy gets its own Bullet objects in OnCreate and its colliders in
// OnEnable.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other), _mass(other._mass), _kinematic(other._kinematic), _useGravity(other._useGravity), _drag(other._drag),
      _angularDrag(other._angularDrag), _continuousRadius(other._continuousRadius)
{
}

RigidBody::~RigidBody() = default;

void RigidBody::OnCreate()
{
    _world = &GetScene().Service<PhysicsWorld>();
    _compound = std::make_unique<btCompoundShape>(false, 0);
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _compound.get());
    _body = std::make_unique<btRigidBody>(info);
    _body->setUserPointer(this);
    _body->setActivationState(DISABLE_DEACTIVATION);  // resting props must feel a tile rising under them
    _body->setDamping(_drag, _angularDrag);
    ApplyMassAndFlags();
}

void RigidBody::OnEnable()
{
    RebuildShape();
    SyncFromNode(true);
    _world->AddBody(*this);
    _inWorld = true;
}

void RigidBody::OnDisable()
{
    if (_inWorld) {
        _world->RemoveBody(*this);
        _inWorld = false;
    }
    // Without their body the colliders stay behind as static geometry.
    const std::vector<Collider*> colliders = _colliders;
    _colliders.clear();
    while (_compound->getNumChildShapes() > 0) {
        _compound->removeChildShapeByIndex(_compound->getNumChildShapes() - 1);
    }
    for (Collider* c : colliders) {
        c->_body = nullptr;
        if (c->IsActiveAndEnabled()) {
            c->AttachStatic();
        }
    }
}

void RigidBody::OnDestroy() {}

void RigidBody::RebuildShape()
{
    while (_compound->getNumChildShapes() > 0) {
        _compound->removeChildShapeByIndex(_compound->getNumChildShapes() - 1);
    }
    // Scaling a Bullet compound rescales its children relative to the current scale, so children
    // go in at unit scale and ApplyScale then applies the node's scale once. A child at (0, 1, 0)
    // under scale 2 ends up at (0, 2, 0).
    _compound->setLocalScaling(btVector3(1, 1, 1));
    _colliders.clear();
    for (std::size_t i = 0; i < GetNode().ComponentCount(); ++i) {
        auto* collider = dynamic_cast<Collider*>(&GetNode().ComponentAt(i));
        if (!collider || !collider->IsActiveAndEnabled() || (collider->_body && collider->_body != this)) {
            continue;
        }
        collider->DetachStatic();
        collider->_body = this;
        collider->ApplyShapeScale(glm::vec3(1.0f));
        btTransform local = btTransform::getIdentity();
        local.setOrigin(ToBt(collider->Center()));
        _compound->addChildShape(local, &collider->Shape());
        _colliders.push_back(collider);
    }
    // One centred collider is the body's shape itself: no compound to walk in every contact.
    _direct = _colliders.size() == 1 && _colliders.front()->Center() == glm::vec3(0.0f);
    _body->setCollisionShape(_direct ? &_colliders.front()->Shape() : static_cast<btCollisionShape*>(_compound.get()));
    ApplyScale(GetNode().LossyScale());
    ApplyMassAndFlags();
}

void RigidBody::ApplyScale(const glm::vec3& scale)
{
    if (_direct) {
        _colliders.front()->ApplyShapeScale(scale);
    } else {
        _compound->setLocalScaling(SafeScale(scale));
    }
    _syncedScale = scale;
}

void RigidBody::SetContinuousCollision(float radius)
{
    // The radius is both the swept sphere's size and the motion needed to trigger the sweep: 0.5
    // sweeps when the body moves more than 0.5 in a step. Zero, negative or NaN turns it off.
    _continuousRadius = radius > 0.0f ? radius : 0.0f;
    if (_body) {
        _body->setCcdMotionThreshold(_continuousRadius);
        _body->setCcdSweptSphereRadius(_continuousRadius);
    }
}

void RigidBody::ApplyMassAndFlags()
{
    if (!_body) {
        return;
    }
    // The kinematic and static flags decide which pairs the world's filter allows, and they are
    // read when a body is added, so the body is taken out, changed and added again.
    const bool wasInWorld = _inWorld;
    if (wasInWorld) {
        _world->RemoveBody(*this);
    }
    int flags = _body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (_kinematic) {
        _body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _body->setMassProps(0.0f, btVector3(0, 0, 0));
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        _body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        if (!_colliders.empty()) {
            _body->getCollisionShape()->calculateLocalInertia(_mass, inertia);
        } else {
            // A solid ball has inertia 2/5 of mass times radius squared; with radius 0.5 that is
            // 0.1 of the mass, so mass 2 gives 0.2 per axis.
            inertia = btVector3(1, 1, 1) * (0.1f * _mass);  // a half-unit ball, until it gets colliders
        }
        _body->setMassProps(_mass, inertia);
    }
    _body->updateInertiaTensor();
    _body->setCcdMotionThreshold(_continuousRadius);
    _body->setCcdSweptSphereRadius(_continuousRadius);
    // Must come before AddBody: without this flag Bullet overwrites a dynamic body's gravity with
    // the world's on adding.
    _body->setFlags(_useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    if (wasInWorld) {
        _world->AddBody(*this);
    }
    _body->setGravity(_useGravity && !_kinematic ? ToBt(_world->Gravity()) : btVector3(0, 0, 0));
}

void RigidBody::SetMass(float mass)
{
    _mass = std::max(mass, 1e-4f);
    ApplyMassAndFlags();
}

void RigidBody::SetKinematic(bool kinematic)
{
    if (_kinematic == kinematic) {
        return;
    }
    _kinematic = kinematic;
    // Old motion must not carry into the new mode, so the body starts from rest at its node's
    // pose.
    if (_body) {
        _body->setLinearVelocity(btVector3(0, 0, 0));
        _body->setAngularVelocity(btVector3(0, 0, 0));
        SyncFromNode(true);
    }
    ApplyMassAndFlags();
}

void RigidBody::SetUseGravity(bool useGravity)
{
    _useGravity = useGravity;
    ApplyMassAndFlags();
}

void RigidBody::SetDrag(float linear, float angular)
{
    _drag = std::max(0.0f, linear);
    _angularDrag = std::max(0.0f, angular);
    if (_body) {
        _body->setDamping(_drag, _angularDrag);
    }
}

glm::vec3 RigidBody::Velocity() const { return _body ? ToGlm(_body->getLinearVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetVelocity(const glm::vec3& velocity)
{
    if (_body && !_kinematic) {
        _body->setLinearVelocity(ToBt(velocity));
    }
}

glm::vec3 RigidBody::AngularVelocity() const { return _body ? ToGlm(_body->getAngularVelocity()) : glm::vec3(0.0f); }

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity)
{
    if (_body && !_kinematic) {
        _body->setAngularVelocity(ToBt(angularVelocity));
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (!_body || _kinematic) {
        return;
    }
    // Force and Acceleration act over the next step, Impulse and VelocityChange at once. With mass
    // 2 and force (4, 0, 0), Force accelerates by 2, Acceleration by 4, Impulse adds 2 to the
    // velocity and VelocityChange adds 4.
    switch (mode) {
    case ForceMode::Force: _body->applyCentralForce(ToBt(force)); break;
    case ForceMode::Acceleration: _body->applyCentralForce(ToBt(force * _mass)); break;
    case ForceMode::Impulse: _body->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: _body->setLinearVelocity(_body->getLinearVelocity() + ToBt(force)); break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    if (!_body || _kinematic) {
        return;
    }
    switch (mode) {
    case ForceMode::Force: _body->applyTorque(ToBt(torque)); break;
    // Inverting the inverse world inertia gives the inertia itself, so the torque yields the
    // requested angular acceleration whatever the body's shape.
    case ForceMode::Acceleration: _body->applyTorque(_body->getInvInertiaTensorWorld().inverse() * ToBt(torque)); break;
    case ForceMode::Impulse: _body->applyTorqueImpulse(ToBt(torque)); break;
    case ForceMode::VelocityChange: _body->setAngularVelocity(_body->getAngularVelocity() + ToBt(torque)); break;
    }
}

glm::vec3 RigidBody::Position() const { return _body ? ToGlm(_body->getWorldTransform().getOrigin()) : glm::vec3(0.0f); }

void RigidBody::SyncFromNode(bool teleport)
{
    Node& node = GetNode();
    const glm::mat4& matrix = node.WorldMatrix();
    // After WriteToNode the two matrices are equal, so a simulated body is not reset here; a
    // difference means something else moved the node.
    if (!teleport && matrix == _syncedMatrix) {
        return;
    }
    btTransform transform(ToBt(glm::normalize(node.Rotation())), ToBt(node.Position()));
    _body->setWorldTransform(transform);
    // A kinematic body keeps its pose from the last step, from which the step gives it the
    // velocity of the node's motion; a teleport starts from rest.
    if (teleport || !_kinematic) {
        _body->setInterpolationWorldTransform(transform);
    }
    const glm::vec3 scale = node.LossyScale();
    if (scale != _syncedScale) {
        ApplyScale(scale);
        if (!_kinematic) {
            ApplyMassAndFlags();
        }
    }
    _syncedMatrix = matrix;
}

void RigidBody::WriteToNode()
{
    const btTransform& transform = _body->getWorldTransform();
    Node& node = GetNode();
    node.SetPosition(ToGlm(transform.getOrigin()));
    node.SetRotation(glm::normalize(ToGlm(transform.getRotation())));
    // Read back from the node rather than built here, so that it equals what SyncFromNode compares
    // next time, rounding included.
    _syncedMatrix = node.WorldMatrix();
}

}  // namespace tuko::engine
