#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

Collider::Collider() = default;

Collider::Collider(const Collider& other) : Component(other), _center(other._center) {}

Collider::~Collider() = default;

btCollisionShape& Collider::Shape()
{
    if (!_shape) {
        _shape = BuildShape();
    }
    return *_shape;
}

void Collider::SetCenter(const glm::vec3& center)
{
    _center = center;
    Rebuild();
}

void Collider::Rebuild()
{
    if (!_world) {
        return;  // not created yet: the shape is built on creation
    }
    const bool attachedStatic = _static != nullptr;
    if (attachedStatic) {
        DetachStatic();
    }
    _shape = BuildShape();
    if (_body) {
        _body->RebuildShape();
    } else if (attachedStatic) {
        AttachStatic();
    }
}

void Collider::OnCreate()
{
    _world = &GetScene().Service<PhysicsWorld>();
    Shape();
}

void Collider::OnEnable()
{
    RigidBody* body = GetNode().Get<RigidBody>();
    if (body && body->IsActiveAndEnabled()) {
        _body = body;
        body->RebuildShape();
    } else {
        AttachStatic();
    }
}

void Collider::OnDisable()
{
    if (_body) {
        RigidBody* body = _body;
        _body = nullptr;
        body->RebuildShape();
    } else {
        DetachStatic();
    }
}

void Collider::OnDestroy() {}

void Collider::AttachStatic()
{
    if (_static) {
        return;
    }
    Shape().setLocalScaling(btVector3(1, 1, 1));
    _static = std::make_unique<btCollisionObject>();
    _static->setCollisionShape(_shape.get());
    _static->setUserPointer(this);
    _syncedMatrix = glm::mat4(0.0f);  // forces the first sync
    _world->AddStatic(*this);
}

void Collider::DetachStatic()
{
    if (!_static) {
        return;
    }
    _world->RemoveStatic(*this);
    _static.reset();
}

void BoxCollider::SetHalfExtents(const glm::vec3& halfExtents)
{
    _halfExtents = halfExtents;
    Rebuild();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape() const { return std::make_unique<btBoxShape>(ToBt(_halfExtents)); }

void SphereCollider::SetRadius(float radius)
{
    _radius = radius;
    Rebuild();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape() const { return std::make_unique<btSphereShape>(_radius); }

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape() const
{
    return std::make_unique<btCapsuleShape>(_radius, std::max(0.0f, _height - 2.0f * _radius));
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape() const
{
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& p : _points) {
        hull->addPoint(ToBt(p), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
}

std::unique_ptr<btCollisionShape> HexPrismCollider::BuildShape() const
{
    auto hull = std::make_unique<btConvexHullShape>();
    for (int k = 0; k < 6; ++k) {
        const float angle = glm::radians(60.0f * static_cast<float>(k));
        const float x = _radius * std::cos(angle);
        const float z = _radius * std::sin(angle);
        hull->addPoint(btVector3(x, -0.5f * _height, z), false);
        hull->addPoint(btVector3(x, 0.5f * _height, z), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(0.01f);
    return hull;
}

}  // namespace tuko::engine
