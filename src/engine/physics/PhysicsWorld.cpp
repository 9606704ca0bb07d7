/*
 * Mirrors scene nodes into a Bullet world, steps it, and answers ray and sphere queries in terms
 * of colliders and nodes. Data flows from nodes to Bullet before a step or query, and from Bullet
 * back to nodes after a step, for bodies that are not kinematic. Every registered object carries
 * its layer in the user index and a body marker in the second one, which tells whether its user
 * pointer is a RigidBody or a Collider. Colliders and bodies own their Bullet objects; this code
 * only lists and registers them, so they must be removed before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {
namespace {

// Rays this long count as unlimited; far beyond any scene, near enough for float precision.
constexpr float LongestRay = 10000.0f;
// Kept in an object's second user index; static colliders get 0 there. The casts of the user
// pointer rest on it.
constexpr int BodyMarker = 1;

int LayerOf(const btCollisionObject& object) { return object.getUserIndex(); }

// Turns a Bullet hit back into a collider. For a body, childIndex picks from Colliders(), so the
// compound's children must stand in the same order as that list. An index of -1 or out of range
// falls back to the first collider, and a body without colliders gives nullptr. For a static
// collider the index plays no part.
Collider* ColliderOf(const btCollisionObject& object, int childIndex)
{
    if (object.getUserIndex2() == BodyMarker) {
        const auto* body = static_cast<const RigidBody*>(object.getUserPointer());
        const auto& colliders = body->Colliders();
        if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < colliders.size()) {
            return colliders[static_cast<std::size_t>(childIndex)];
        }
        return colliders.empty() ? nullptr : colliders.front();
    }
    return static_cast<Collider*>(object.getUserPointer());
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, LayerMask mask) : ClosestRayResultCallback(from, to), layers(mask) {}

    // Replaces Bullet's group and mask test, so the collision matrix has no say in what a ray
    // hits; only the caller's layer mask does.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Layers::Contains(layers, LayerOf(*object));
    }

    // Bullet reports only hits nearer than the closest so far, so the index written last belongs
    // to the hit that is kept.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // A compound (a body of several colliders) reports the child in the triangle index.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    LayerMask layers;
    int childIndex = -1;
};

// Walks the broadphase along the ray and tests each candidate: hexagonal prisms exactly
// (the board is most of what taps hit), everything else through Bullet's own ray test.
struct BroadphaseRay final : btBroadphaseRayCallback {
    // Fills in what Bullet's tree walk reads from the base class. A ray from (0,10,0) to (0,0,0)
    // has direction (0,-1,0), so only the y sign is set and m_lambda_max is 10. The two ends must
    // differ, as normalizing divides by the length.
    BroadphaseRay(const btVector3& rayFrom, const btVector3& rayTo, RayCallback& closest) : from(rayFrom), to(rayTo), result(closest)
    {
        btVector3 direction = to - from;
        direction.normalize();
        for (int i = 0; i < 3; ++i) {
            // An axis the ray does not move along gets a huge value in place of a division by
            // zero.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = direction.dot(to - from);
        fromTransform.setIdentity();
        fromTransform.setOrigin(from);
        toTransform.setIdentity();
        toTransform.setOrigin(to);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // At fraction 0 the ray starts on a hit and nothing can be nearer, so the remaining
        // candidates are passed over.
        if (result.m_closestHitFraction == 0.0f || !result.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) {
            return true;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const HexPrismCollider* hex = nullptr;
        if (object->getUserIndex2() == BodyMarker) {
            const auto* body = static_cast<const RigidBody*>(object->getUserPointer());
            // The exact test works in the object's own frame, which is the prism's frame only when
            // it is the body's single collider and has no offset. Other bodies go through Bullet.
            if (body->Colliders().size() == 1 && body->Colliders().front()->Center() == glm::vec3(0.0f)) {
                hex = dynamic_cast<const HexPrismCollider*>(body->Colliders().front());
            }
        } else {
            // No check of the centre is needed here: SyncStatic has already put the offset into
            // the object's transform.
            hex = dynamic_cast<const HexPrismCollider*>(static_cast<Collider*>(object->getUserPointer()));
        }
        if (!hex) {
            btCollisionWorld::rayTestSingle(fromTransform, toTransform, object, object->getCollisionShape(), object->getWorldTransform(), result);
            return true;
        }
        const btTransform& world = object->getWorldTransform();
        const btTransform inverse = world.inverse();
        const glm::vec3 localFrom = ToGlm(inverse * from);
        // The direction is only rotated and keeps its full length, so the fraction found is on the
        // same scale as Bullet's: a hit 5 units along a 20 unit ray gives 0.25 either way. The
        // object's transform holds no scale; the prism's own sizes do.
        const glm::vec3 localDirection = ToGlm(inverse.getBasis() * (to - from));
        float fraction = 0.0f;
        glm::vec3 normal;
        // Fills the fields Bullet's callback would have filled, so Raycast reads both kinds of hit
        // alike.
        if (hex->IntersectRay(localFrom, localDirection, fraction, normal) && fraction < result.m_closestHitFraction) {
            result.m_closestHitFraction = fraction;
            result.m_collisionObject = object;
            result.m_hitNormalWorld = world.getBasis() * ToBt(normal);
            result.m_hitPointWorld = from.lerp(to, fraction);
            // Clears the child index that a farther compound hit may have left.
            result.childIndex = -1;
        }
        return true;
    }

    btVector3 from;
    btVector3 to;
    btTransform fromTransform;
    btTransform toTransform;
    RayCallback& result;
};

// Gathers the distinct colliders touching the query object, up to the size of the caller's span;
// further ones are dropped.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& query, LayerMask mask, std::span<Collider*> out)
        : query(query), layers(mask), results(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &query && Layers::Contains(layers, LayerOf(*object));
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA, const btCollisionObjectWrapper* b, int,
                             int indexB) override
    {
        // Bullet may hand over the pair in either order, so the query's side is found first and
        // the child index is taken from the other side.
        const bool aIsQuery = a->getCollisionObject() == &query;
        const btCollisionObject& other = *(aIsQuery ? b : a)->getCollisionObject();
        Collider* collider = ColliderOf(other, aIsQuery ? indexB : indexA);
        // One collider can report several contact points, so those already listed are skipped. The
        // search is linear in the number found.
        if (collider && count < results.size() && std::find(results.begin(), results.begin() + static_cast<long>(count), collider) ==
                                                        results.begin() + static_cast<long>(count)) {
            results[count++] = collider;
        }
        return 0;
    }

    const btCollisionObject& query;
    LayerMask layers;
    std::span<Collider*> results;
    std::size_t count = 0;
};

}  // namespace

// The layers' groups and masks decide which pairs exist, as Bullet's own filter does; on top,
// two objects that physics never moves (colliders without a body, kinematic bodies) make no
// pair. Touching tiles would otherwise run a convex contact test against each other every step,
// for a push neither can feel. Queries (rays, overlaps) walk the broadphase and do not use pairs.
struct MovablePairsOnly final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override
    {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 || (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
            return false;
        }
        const auto* objectA = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* objectB = static_cast<const btCollisionObject*>(b->m_clientObject);
        // A moving body resting on a tile still makes a pair, since one of the two is neither
        // static nor kinematic.
        return !(objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject());
    }
};

// Bullet's default pools hold 4096 contacts and algorithms (4.4 MB) for worlds of thousands of
// bodies; a board has a handful moving at once. Past the pools Bullet allocates as it goes.
btDefaultCollisionConstructionInfo SmallPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

// Member order matters: the dispatcher points to the configuration, and the world to everything
// above it. Destruction runs in reverse, so the world goes first and the filter, which the pair
// cache points to, goes last.
struct PhysicsWorld::Bullet {
    Bullet() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter); }

    MovablePairsOnly filter;
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld(Scene& scene) : _loop(scene.Loop()), _bullet(std::make_unique<Bullet>())
{
    // All bits set: every layer collides with every other until SetLayersCollide clears a pair.
    _matrix.fill(~std::uint32_t{0});
    _bullet->world.setGravity(ToBt(_gravity));
    _hook = _loop.AddHook(FramePhase::PhysicsStep, [this](float dt) { Step(dt); });
}

PhysicsWorld::~PhysicsWorld()
{
    // Unhooked first, so the loop cannot call Step on a world being torn down.
    _hook.Reset();
    // Components outlive nothing here: the scene destroys every node before its services.
    for (Collider* c : _statics) {
        // Taken out of Bullet directly, because RemoveStatic would erase from the list this loop
        // is walking.
        _bullet->world.removeCollisionObject(c->_static.get());
    }
    for (RigidBody* b : _bodies) {
        _bullet->world.removeRigidBody(b->_body.get());
    }
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    _gravity = gravity;
    _bullet->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so each dynamic body that uses gravity
    // is given the new value here as well.
    for (RigidBody* body : _bodies) {
        if (body->UseGravity() && !body->IsKinematic()) {
            body->_body->setGravity(ToBt(gravity));
        }
    }
}

// One bit per layer: layer 3 gives 8. A layer out of range is clamped, so -1 counts as layer 0.
int PhysicsWorld::GroupOf(int layer) const { return static_cast<int>(std::uint32_t{1} << std::clamp(layer, 0, Layers::Count - 1)); }

int PhysicsWorld::MaskOf(int layer) const { return static_cast<int>(_matrix[static_cast<std::size_t>(std::clamp(layer, 0, Layers::Count - 1))]); }

// Layers out of range are ignored. Both halves of the matrix are written because the pair filter
// wants agreement from both sides: for layers 2 and 5, bit 5 changes in row 2 and bit 2 in row 5.
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide)
{
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) {
        return;
    }
    const auto set = [&](int row, int column) {
        if (collide) {
            _matrix[static_cast<std::size_t>(row)] |= std::uint32_t{1} << column;
        } else {
            _matrix[static_cast<std::size_t>(row)] &= ~(std::uint32_t{1} << column);
        }
    };
    set(a, b);
    set(b, a);
    // Bullet copies group and mask when an object is added, so a changed matrix reaches existing
    // objects only by registering them again. This touches every object, whatever its layer.
    for (Collider* c : _statics) {
        Refilter(*c->_static, c->_syncedLayer);
    }
    for (RigidBody* body : _bodies) {
        Refilter(*body->_body, body->_syncedLayer);
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const
{
    // Unlike GroupOf and MaskOf, which clamp, a layer out of range collides with nothing here.
    if (a < 0 || b < 0 || a >= Layers::Count || b >= Layers::Count) {
        return false;
    }
    return (_matrix[static_cast<std::size_t>(a)] >> b) & 1u;
}

// isBody must tell the truth about the object, since the cast to btRigidBody is unchecked. The
// user pointer is not set here, yet ColliderOf depends on it.
void PhysicsWorld::AddObject(btCollisionObject& object, int layer, bool isBody)
{
    object.setUserIndex(layer);
    object.setUserIndex2(isBody ? BodyMarker : 0);
    if (isBody) {
        _bullet->world.addRigidBody(static_cast<btRigidBody*>(&object), GroupOf(layer), MaskOf(layer));
    } else {
        _bullet->world.addCollisionObject(&object, GroupOf(layer), MaskOf(layer));
    }
}

void PhysicsWorld::RemoveObject(btCollisionObject& object, bool isBody)
{
    if (isBody) {
        _bullet->world.removeRigidBody(static_cast<btRigidBody*>(&object));
    } else {
        _bullet->world.removeCollisionObject(&object);
    }
}

// Leaves _statics and _bodies alone, so it can be called while looping over them.
void PhysicsWorld::Refilter(btCollisionObject& object, int layer)
{
    const bool isBody = object.getUserIndex2() == BodyMarker;
    RemoveObject(object, isBody);
    AddObject(object, layer, isBody);
}

void PhysicsWorld::AddStatic(Collider& collider)
{
    // Recorded before SyncStatic runs below, which would otherwise see a layer change and register
    // the object a second time.
    collider._syncedLayer = collider.GetNode().Layer();
    collider._static->setCollisionFlags(collider._static->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    AddObject(*collider._static, collider._syncedLayer, false);
    _statics.push_back(&collider);
    SyncStatic(collider);  // where its node is now, not at the next frame's sync
}

void PhysicsWorld::RemoveStatic(Collider& collider)
{
    RemoveObject(*collider._static, false);
    std::erase(_statics, &collider);
}

void PhysicsWorld::AddBody(RigidBody& body)
{
    body._syncedLayer = body.GetNode().Layer();
    AddObject(*body._body, body._syncedLayer, true);
    // Keeps each body in the list once, so a step syncs it and writes it back once.
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) {
        _bodies.push_back(&body);
    }
    SyncBody(body);
}

void PhysicsWorld::RemoveBody(RigidBody& body)
{
    RemoveObject(*body._body, true);
    std::erase(_bodies, &body);
}

// Queries in one frame share a single pass over the nodes. A node moved after that pass is found
// at its old place until the next frame or physics step.
void PhysicsWorld::SyncOncePerFrame()
{
    if (_syncedFrame != _loop.GetClock().FrameCount()) {
        SyncTransforms();
    }
}

void PhysicsWorld::SyncTransforms()
{
    _syncedFrame = _loop.GetClock().FrameCount();
    for (Collider* c : _statics) {
        SyncStatic(*c);
    }
    for (RigidBody* body : _bodies) {
        SyncBody(*body);
    }
}

void PhysicsWorld::SyncStatic(Collider& c)
{
    Node& node = c.GetNode();
    // Must come before the matrix test: changing a layer leaves the matrix as it was, and the
    // early return would hide it.
    if (node.Layer() != c._syncedLayer) {
        c._syncedLayer = node.Layer();
        Refilter(*c._static, c._syncedLayer);
    }
    const glm::mat4& matrix = node.WorldMatrix();
    // The usual case for a resting board, and what keeps the sync cheap. The stored matrix starts
    // as all zeros, which no ordinary node matrix equals, so a new collider gets past this.
    if (matrix == c._syncedMatrix) {
        return;
    }
    c._syncedMatrix = matrix;
    const glm::vec3 scale = node.LossyScale();
    c.ApplyShapeScale(scale);
    const glm::quat rotation = glm::normalize(node.Rotation());
    // The offset is scaled, then rotated, then added: centre (0,1,0) on an unrotated node at
    // (5,0,0) with scale 2 lands at (5,2,0). The rotation is normalized above because glm's
    // product assumes a unit quaternion.
    const glm::vec3 origin = node.Position() + rotation * (scale * c.Center());
    c._static->setWorldTransform(btTransform(ToBt(rotation), ToBt(origin)));
    // Queries find candidates by their boxes, so without this one made before the next step would
    // look where the collider used to be.
    _bullet->world.updateSingleAabb(c._static.get());
}

void PhysicsWorld::SyncBody(RigidBody& body)
{
    Node& node = body.GetNode();
    if (node.Layer() != body._syncedLayer) {
        body._syncedLayer = node.Layer();
        Refilter(*body._body, body._syncedLayer);
    }
    // Kinematic bodies follow their nodes; a dynamic body whose node was moved by hand jumps there.
    const glm::mat4 before = body._syncedMatrix;
    body.SyncFromNode(false);
    // The matrix is compared across the sync, so the box is refreshed only when the sync took in a
    // new one.
    if (body._syncedMatrix != before) {
        _bullet->world.updateSingleAabb(body._body.get());
    }
}

void PhysicsWorld::Step(float dt)
{
    // Nodes moved since the last sync must reach Bullet before it steps, or the step would work
    // from old places and WriteToNode could undo the move.
    SyncTransforms();
    // With 0 substeps Bullet advances by exactly dt in one go, without splitting or saving up time
    // itself; the pace is set by the loop's physics phase.
    _bullet->world.stepSimulation(dt, 0, dt);
    for (RigidBody* body : _bodies) {
        if (!body->IsKinematic()) {
            body->WriteToNode();
        }
    }
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, LayerMask layers)
{
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away along with zero and negative
    // values. On every false return, hit is left untouched.
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
        return false;
    }
    SyncOncePerFrame();
    const float distance = std::min(maxDistance, LongestRay);
    const btVector3 from = ToBt(origin);
    // The direction may have any length: from (0,10,0) along (0,-2,0) with a distance of 50, the
    // ray ends at (0,-40,0).
    const btVector3 to = ToBt(origin + direction / length * distance);
    RayCallback callback(from, to, layers);
    BroadphaseRay walk(from, to, callback);
    // Walks the broadphase directly rather than through the world's ray test, so that
    // BroadphaseRay can choose the test for each candidate. The zero vectors give the ray no
    // thickness.
    _bullet->broadphase.rayTest(from, to, walk, btVector3(0, 0, 0), btVector3(0, 0, 0));
    if (!callback.hasHit() || !callback.m_collisionObject) {
        return false;
    }
    Collider* collider = ColliderOf(*callback.m_collisionObject, callback.childIndex);
    if (!collider) {
        return false;
    }
    hit.collider = collider;
    hit.node = &collider->GetNode();
    hit.body = collider->AttachedBody();
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = ToGlm(callback.m_hitNormalWorld.normalized());
    // The fraction is of the capped ray, so this is in world units whatever the direction's
    // length: 0.2 of a 50 unit ray is 10.
    hit.distance = callback.m_closestHitFraction * distance;
    return true;
}

// Returns how many entries of results were filled, in no particular order. A count equal to the
// span's size may mean that more were touching.
std::size_t PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::span<Collider*> results, LayerMask layers)
{
    if (results.empty() || !(radius > 0.0f)) {
        return 0;
    }
    SyncOncePerFrame();
    btSphereShape sphere(radius);
    // Lives on the stack and is never added to the world; contactTest only compares it with what
    // is registered.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback callback(query, layers, results);
    _bullet->world.contactTest(&query, callback);
    return callback.count;
}

}  // namespace tuko::engine
