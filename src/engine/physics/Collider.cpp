/*
 * Builds Bullet shapes for nodes and hands them to the simulation, either through the node's rigid
 * body or as a static collision object. OnCreate must come first, since it finds the world and
 * builds the shape that attaching uses directly; OnEnable then picks one of the two routes and
 * OnDisable undoes it. Setters go through Rebuild, which replaces the shape on whichever route is
 * in use. Hull shapes bake the scale into their points instead of using Bullet's scaling, and the
 * hexagonal prism also keeps scaled sizes for its own ray test.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include <limits>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

Collider::Collider() = default;

// World, body, shape and static object stay null, so the copy is registered nowhere until its own
// OnCreate and OnEnable run.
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
        // The collision object holds a raw pointer to the shape, so it must leave the world before
        // the assignment below frees that shape.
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
    // A body that is present but inactive does not count: the collider then stands as static
    // geometry.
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
    // Drops any scale left from an earlier attachment; for the hexagonal prism this also resets
    // the sizes its ray test uses.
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
    // Bullet measures a capsule between the centres of its caps: radius 0.5 and height 2 pass 1. A
    // height below twice the radius passes 0, which leaves a sphere.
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
            // False skips the bounds update for each point; one recalculation at the end covers
            // them all.
            hull.addPoint(ToBt(p), false);
        }
    }
    // The points already carry the scale, so any other value here would apply it twice. The margin
    // is set before the bounds are recalculated because they include it.
    hull.setLocalScaling(btVector3(1, 1, 1));
    hull.setMargin(margin);
    hull.recalcLocalAabb();
}

// Scales the points, then pulls each one towards their average by the margin: a point 1.0 away
// ends up 0.96 away. No points give an empty result, with the divisor held at 1.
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
        // Points within 0.08 of the centre stay where they are, since the pull would take half
        // their distance or more.
        inset.push_back(distance > 2.0f * HullMargin ? centre + out * ((distance - HullMargin) / distance) : p * scale);
    }
    return inset;
}

std::vector<glm::vec3> HexPoints(float radius, float height, const glm::vec3& scale, float& margin)
{
    // The smaller of the two side scales is used for both, so the hexagon stays regular under
    // uneven scaling.
    const float sideScale = std::min(std::abs(scale.x), std::abs(scale.z));
    const float r = radius * sideScale;
    const float h = height * std::abs(scale.y);
    // Capped at a quarter of the smaller size so thin prisms keep a positive inset: a height of
    // 0.1 gives a margin of 0.025 and a half height of 0.025.
    margin = std::min(HullMargin, 0.25f * std::min(r, h));
    // Inset so the rounded prism has the given size: sides move in by the margin.
    const float corner = r - margin / std::cos(glm::radians(30.0f));
    const float half = 0.5f * h - margin;
    std::vector<glm::vec3> points;
    for (int k = 0; k < 6; ++k) {
        const float angle = glm::radians(60.0f * static_cast<float>(k));
        // Corners move in by more than the margin, because the sides lie at cos 30° of the corner
        // distance. With radius 1 the corner is about 0.954, its side about 0.826, and adding 0.04
        // restores 0.866.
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
    // Starts from the unscaled points each time, so repeated scaling does not accumulate. The cast
    // relies on BuildShape making a btConvexHullShape.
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
    const glm::vec3 safe = ToGlm(SafeScale(scale));
    float margin = 0.0f;
    const std::vector<glm::vec3> points = HexPoints(_radius, _height, safe, margin);
    FillHull(static_cast<btConvexHullShape&>(Shape()), points, margin);
    // Taken from the same clamped scale as the hull points, so the ray test and the Bullet shape
    // agree in size.
    _apothem = _radius * std::min(safe.x, safe.z) * 0.8660254f;
    _halfHeight = 0.5f * _height * safe.y;
}

// Keeps the latest entry and earliest exit over the slabs, with the origin relative to the prism's
// centre. At default size, origin (0, 2, 0) and direction (0, -4, 0) enter the top at 0.375 with
// an upward normal. On a miss, fraction and normal are left untouched.
bool HexPrismCollider::IntersectRay(const glm::vec3& origin, const glm::vec3& direction, float& fraction, glm::vec3& normal) const
{
    // Four slabs: top and bottom, and the three pairs of opposite sides (normals at 30°, 90°, 150°).
    static const glm::vec3 normals[4] = {{0, 1, 0}, {0.8660254f, 0, 0.5f}, {0, 0, 1}, {-0.8660254f, 0, 0.5f}};
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    glm::vec3 enterNormal(0.0f);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& n = normals[i];
        const float half = i == 0 ? _halfHeight : _apothem;
        const float o = glm::dot(origin, n);
        const float d = glm::dot(direction, n);
        // A ray parallel to a slab would divide by almost zero: it either misses outright or is
        // not limited by this slab.
        if (std::abs(d) < 1e-12f) {
            if (std::abs(o) > half) {
                return false;
            }
            continue;
        }
        float t0 = (-half - o) / d;
        float t1 = (half - o) / d;
        // The ray enters through the face that looks against it: the -n side when d is positive,
        // the +n side after the swap.
        glm::vec3 faceNormal = -n;
        if (t0 > t1) {
            std::swap(t0, t1);
            faceNormal = n;
        }
        if (t0 > enter) {
            enter = t0;
            enterNormal = faceNormal;
        }
        exit = std::min(exit, t1);
        if (enter > exit) {
            return false;
        }
    }
    // A ray that starts inside does not hit the prism from within.
    if (enter < 0.0f || enter > 1.0f) {
        // An entry above 1 lies past the end of direction. A zero direction inside the prism
        // leaves enter at minus infinity and also misses.
        return false;
    }
    fraction = enter;
    normal = enterNormal;
    return true;
}

}  // namespace tuko::engine
