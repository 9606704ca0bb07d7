#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Layers.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace tuko::engine {

class Collider;
class Node;
class RigidBody;
class Scene;

struct RaycastHit {
    Node* node = nullptr;          // the collider's node
    Collider* collider = nullptr;
    RigidBody* body = nullptr;     // when the collider belongs to one
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// The scene's physics (a per-scene service: scene.Service<PhysicsWorld>()). It steps on the
// frame loop's fixed physics step, after the components' own physics steps, with gravity.
// Every collider sits on its node's layer; a collision matrix says which layers touch.
// Colliders follow their nodes once per frame (the first query or step of a frame brings
// them up to date, so a tap sees tiles where last frame's tweens left them); code that moves
// a node and queries within the same frame calls SyncTransforms first.
class PhysicsWorld {
public:
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();
    static constexpr LayerMask DefaultRaycastLayers = Layers::Everything & ~Layers::Mask(LayerId::IgnoreRaycast);

    explicit PhysicsWorld(Scene& scene);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);

    // Symmetric; every pair collides at first.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    // First collider along the ray (direction need not be unit length) on a layer in the mask.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance = Unlimited,
                 LayerMask layers = DefaultRaycastLayers);
    // Colliders on the mask's layers that overlap the sphere, at most results.size() of them,
    // written into results; returns how many. Allocates nothing.
    std::size_t OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results,
                              LayerMask layers = Layers::Everything);

    // One step of dt seconds; the frame loop calls it on every fixed step.
    void Step(float dt);
    // Brings every collider and kinematic body to its node's pose now.
    void SyncTransforms();

private:
    friend class Collider;
    friend class RigidBody;

    struct Bullet;

    void SyncOncePerFrame();
    void SyncStatic(Collider& collider);
    void SyncBody(RigidBody& body);
    void AddStatic(Collider& collider);
    void RemoveStatic(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void Refilter(btCollisionObject& object, int layer);
    void AddObject(btCollisionObject& object, int layer, bool isBody);
    void RemoveObject(btCollisionObject& object, bool isBody);
    int GroupOf(int layer) const;
    int MaskOf(int layer) const;

    FrameLoop& _loop;
    std::unique_ptr<Bullet> _bullet;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, Layers::Count> _matrix;
    std::vector<Collider*> _statics;
    std::vector<RigidBody*> _bodies;
    Subscription _hook;
    std::uint64_t _syncedFrame = ~std::uint64_t{0};
};

}  // namespace tuko::engine
