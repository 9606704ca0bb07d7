#pragma once

#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class btCollisionShape;
class btCollisionObject;

namespace tuko::engine {

class PhysicsWorld;
class RigidBody;

// A collision shape on a node, on the node's layer. With a RigidBody on the same node it is
// part of that body; otherwise it follows its node as static geometry (tiles, the board), so
// moving the node by a tween moves what rays hit. The node's scale scales the shape.
class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape from the node's origin, in the node's space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    RigidBody* AttachedBody() const { return _body; }
    btCollisionShape& Shape();

protected:
    Collider();
    // Copies the settings; the copy builds its own shape.
    Collider(const Collider& other);

    virtual std::unique_ptr<btCollisionShape> BuildShape() const = 0;
    // The node's scale reaches the shape here; hulls rebuild their points so their rounded
    // margin stays the same thickness at every scale.
    virtual void ApplyShapeScale(const glm::vec3& scale);
    // A shape parameter changed: rebuild and re-register.
    void Rebuild();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    void AttachStatic();
    void DetachStatic();

    glm::vec3 _center{0.0f};
    PhysicsWorld* _world = nullptr;
    RigidBody* _body = nullptr;
    std::unique_ptr<btCollisionShape> _shape;
    std::unique_ptr<btCollisionObject> _static;  // when not part of a body
    glm::mat4 _syncedMatrix{0.0f};
    int _syncedLayer = -1;
};

// Half extents along the node's axes.
class BoxCollider final : public Cloneable<BoxCollider, Collider> {
public:
    explicit BoxCollider(const glm::vec3& halfExtents = glm::vec3(0.5f)) : _halfExtents(halfExtents) {}
    const glm::vec3& HalfExtents() const { return _halfExtents; }
    void SetHalfExtents(const glm::vec3& halfExtents);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    glm::vec3 _halfExtents;
};

class SphereCollider final : public Cloneable<SphereCollider, Collider> {
public:
    explicit SphereCollider(float radius = 0.5f) : _radius(radius) {}
    float Radius() const { return _radius; }
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    float _radius;
};

// Along the node's y axis; height is the whole length, caps included.
class CapsuleCollider final : public Cloneable<CapsuleCollider, Collider> {
public:
    CapsuleCollider(float radius = 0.5f, float height = 2.0f) : _radius(radius), _height(height) {}
    float Radius() const { return _radius; }
    float Height() const { return _height; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;

private:
    float _radius;
    float _height;
};

// The convex hull of a mesh's points (a prop's vertices), in the node's space.
class ConvexHullCollider final : public Cloneable<ConvexHullCollider, Collider> {
public:
    explicit ConvexHullCollider(std::span<const glm::vec3> points) : _points(points.begin(), points.end()) {}
    const std::vector<glm::vec3>& Points() const { return _points; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;
    void ApplyShapeScale(const glm::vec3& scale) override;

private:
    std::vector<glm::vec3> _points;
};

// A flat-topped hexagonal prism standing on the xz plane: corners at `radius` from the axis
// towards +x, then every 60°, so its flat sides face north and south (+z, -z); centred on
// its center, `height` tall.
class HexPrismCollider final : public Cloneable<HexPrismCollider, Collider> {
public:
    HexPrismCollider(float radius = 1.0f, float height = 1.0f)
        : _radius(radius), _height(height), _apothem(radius * 0.8660254f), _halfHeight(0.5f * height) {}
    float Radius() const { return _radius; }
    float Height() const { return _height; }

    // Exact ray test in the prism's own frame (scale applied), for the board's many taps:
    // the distance along the ray as a fraction of `direction`, and the outward normal.
    bool IntersectRay(const glm::vec3& origin, const glm::vec3& direction, float& fraction, glm::vec3& normal) const;

protected:
    std::unique_ptr<btCollisionShape> BuildShape() const override;
    void ApplyShapeScale(const glm::vec3& scale) override;

private:
    float _radius;
    float _height;
    float _apothem;     // scaled: centre to the middle of a side
    float _halfHeight;  // scaled
};

}  // namespace tuko::engine
