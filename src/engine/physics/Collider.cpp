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
    ApplyShapeScale(glm::vec3(1.0f));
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

namespace {

// Bullet rounds hulls off with a margin around their points; contacts within it are cheap to
// find, while deeper ones need the slow penetration solver. The points move in by the margin
// so the rounded hull keeps the size it was given.
constexpr float HullMargin = 0.04f;

void FillHull(btConvexHullShape& hull, std::span<const glm::vec3> points, float margin)
{
    // The count never changes once built (only the points move with the scale): rewrite in place.
    if (hull.getNumPoints() == static_cast<int>(points.size())) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            hull.getUnscaledPoints()[i] = ToBt(points[i]);
        }
    } else {
        for (const glm::vec3& p : points) {
            hull.addPoint(ToBt(p), false);
        }
    }
    hull.setLocalScaling(btVector3(1, 1, 1));
    hull.setMargin(margin);
    hull.recalcLocalAabb();
}

std::vector<glm::vec3> InsetPoints(std::span<const glm::vec3> points, const glm::vec3& scale)
{
    glm::vec3 centre(0.0f);
    for (const glm::vec3& p : points) {
        centre += p * scale;
    }
    centre /= static_cast<float>(std::max<std::size_t>(points.size(), 1));
    std::vector<glm::vec3> inset;
    inset.reserve(points.size());
    for (const glm::vec3& p : points) {
        const glm::vec3 out = p * scale - centre;
        const float distance = glm::length(out);
        inset.push_back(distance > 2.0f * HullMargin ? centre + out * ((distance - HullMargin) / distance) : p * scale);
    }
    return inset;
}

std::vector<glm::vec3> HexPoints(float radius, float height, const glm::vec3& scale, float& margin)
{
    const float sideScale = std::min(std::abs(scale.x), std::abs(scale.z));
    const float r = radius * sideScale;
    const float h = height * std::abs(scale.y);
    margin = std::min(HullMargin, 0.25f * std::min(r, h));
    // Inset so the rounded prism has the given size: sides move in by the margin.
    const float corner = r - margin / std::cos(glm::radians(30.0f));
    const float half = 0.5f * h - margin;
    std::vector<glm::vec3> points;
    for (int k = 0; k < 6; ++k) {
        const float angle = glm::radians(60.0f * static_cast<float>(k));
        points.push_back({corner * std::cos(angle), -half, corner * std::sin(angle)});
        points.push_back({corner * std::cos(angle), half, corner * std::sin(angle)});
    }
    return points;
}

}  // namespace

void Collider::ApplyShapeScale(const glm::vec3& scale) { Shape().setLocalScaling(SafeScale(scale)); }

std::unique_ptr<btCollisionShape> ConvexHullCollider::BuildShape() const
{
    auto hull = std::make_unique<btConvexHullShape>();
    FillHull(*hull, InsetPoints(_points, glm::vec3(1.0f)), HullMargin);
    return hull;
}

void ConvexHullCollider::ApplyShapeScale(const glm::vec3& scale)
{
    const btVector3 safe = SafeScale(scale);
    FillHull(static_cast<btConvexHullShape&>(Shape()), InsetPoints(_points, ToGlm(safe)), HullMargin);
}

std::unique_ptr<btCollisionShape> HexPrismCollider::BuildShape() const
{
    auto hull = std::make_unique<btConvexHullShape>();
    float margin = 0.0f;
    const std::vector<glm::vec3> points = HexPoints(_radius, _height, glm::vec3(1.0f), margin);
    FillHull(*hull, points, margin);
    return hull;
}

void HexPrismCollider::ApplyShapeScale(const glm::vec3& scale)
{
    float margin = 0.0f;
    const std::vector<glm::vec3> points = HexPoints(_radius, _height, ToGlm(SafeScale(scale)), margin);
    FillHull(static_cast<btConvexHullShape&>(Shape()), points, margin);
}

}  // namespace tuko::engine
