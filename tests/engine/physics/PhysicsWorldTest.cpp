/*
 * Builds small scenes of nodes with colliders and rigid bodies, then checks what the physics world
 * answers. Some tests query it directly with rays and overlap spheres; others step it and compare
 * positions and velocities with values worked out by hand. A node moved by hand is picked up by a
 * loop step, a world step or SyncTransforms, so tests that query right after a move call the last
 * themselves. The replaced operator new and the Bullet allocation hook share one counter, which
 * the overlap test reads on both sides of a query.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include <LinearMath/btAlignedAllocator.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsRaycaster.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

// Counts this program's heap allocations, ours and Bullet's, to show a query makes none.
namespace {
// Atomic because the replaced operator new serves every thread of the program. It is initialised
// at compile time, so allocations made by other static initialisers already find it ready.
std::atomic<long> g_allocations{0};
// Calls malloc and not operator new, so that a Bullet allocation is counted once and not twice.
void* CountingBulletAlloc(std::size_t size)
{
    ++g_allocations;
    return std::malloc(size);
}
void CountingBulletFree(void* p) { std::free(p); }
}
// GCC sees malloc inside operator new and free inside operator delete as a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    ++g_allocations;
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Blocks from the operator new above come from malloc, so they must go back through free. The
// standard array forms forward to these operators, so arrays are counted and released the same
// way.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace tuko::engine {
namespace {

constexpr int TileLayer = static_cast<int>(LayerId::Tile);
constexpr int PropLayer = static_cast<int>(LayerId::Prop);
constexpr int CharacterLayer = static_cast<int>(LayerId::Character);
const glm::vec3 Down{0.0f, -1.0f, 0.0f};

// GoogleTest builds a new fixture for each test, so nodes, layer settings and clock changes do not
// carry over from one test to the next.
class PhysicsTest : public testing::Test {
protected:
    // The height is the full height, centred on the node: with the defaults the top lies 0.5 above
    // the position. There is no RigidBody, so physics does not move the tile and hits on it report
    // no body.
    Node& Hex(glm::vec3 position, int layer = TileLayer, float radius = 1.0f, float height = 1.0f)
    {
        Node& node = scene.CreateNode("Tile");
        node.SetLayer(layer);
        node.SetLocalPosition(position);
        node.Add<HexPrismCollider>(radius, height);
        return node;
    }
    // The body starts out dynamic and falls as soon as the world is stepped; tests that need it to
    // stay put make it kinematic.
    Node& Ball(glm::vec3 position, int layer = PropLayer, float radius = 0.25f, float mass = 1.0f)
    {
        Node& node = scene.CreateNode("Ball");
        node.SetLayer(layer);
        node.SetLocalPosition(position);
        node.Add<SphereCollider>(radius);
        node.Add<RigidBody>(mass);
        return node;
    }
    // Shoots down from 50 above the given point with no length limit, so it returns the topmost
    // matching collider in that column, even one below the point. On a miss it returns null and
    // leaves out untouched.
    Node* HitFromAbove(glm::vec3 at, LayerMask mask = Layers::Everything, RaycastHit* out = nullptr)
    {
        RaycastHit hit;
        if (!world.Raycast(at + glm::vec3(0, 50, 0), Down, hit, PhysicsWorld::Unlimited, mask)) {
            return nullptr;
        }
        if (out) {
            *out = hit;
        }
        return hit.node;
    }

    // Declaration order matters: the scene is built on the loop and the world is fetched from the
    // scene, and destruction runs the other way round.
    FrameLoop loop{0};
    Scene scene{loop};
    PhysicsWorld& world = scene.Service<PhysicsWorld>();
};

TEST_F(PhysicsTest, RaysHitTheFirstColliderWithPointAndDistance)
{
    Node& low = Hex({0, 0, 0});
    Node& high = Hex({0, 3, 0});
    RaycastHit hit;
    // The distance is in world units and not in multiples of the direction: from y = 10 to the top
    // at 3.5 is 6.5, where counting in lengths of (0, -2, 0) would give 3.25.
    ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -2, 0}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.node, &high);
    EXPECT_NEAR(hit.point.y, 3.5f, 0.02f);
    EXPECT_NEAR(hit.distance, 6.5f, 0.02f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.body, nullptr);
    // Starts in the gap between the low tile's top at 0.5 and the high tile's underside at 2.5, so
    // only the low one is ahead.
    ASSERT_TRUE(world.Raycast({0, 1.5f, 0}, Down, hit));
    EXPECT_EQ(hit.node, &low);
    EXPECT_FALSE(world.Raycast({0, 10, 0}, Down, hit, 6.0f)) << "the top is 6.5 away";
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 1, 0}, hit));
    // A direction of zero length cannot be normalised; it has to count as a miss.
    EXPECT_FALSE(world.Raycast({0, 10, 0}, {0, 0, 0}, hit));
}

TEST_F(PhysicsTest, HexagonsAreFlatTopped)
{
    // Corners point east and west; flat sides face north and south, at r·cos 30° ≈ 0.866.
    Node& hex = Hex({0, 0, 0});
    // The points tell the two orientations apart. A hexagon turned by 30° would reach only 0.866
    // along x and miss at 0.95, but reach 1 along z and be hit at 0.9.
    const struct {
        glm::vec3 at;
        bool hits;
    } cases[] = {{{0.95f, 0, 0}, true}, {{-0.95f, 0, 0}, true}, {{0, 0, 0.84f}, true},
                 {{0, 0, 0.9f}, false}, {{0, 0, -0.9f}, false}, {{1.05f, 0, 0}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(HitFromAbove(c.at) == &hex, c.hits) << c.at.x << ", " << c.at.z;
    }
}

TEST_F(PhysicsTest, HexagonsAnswerSlantedRaysLikeTheirHull)
{
    // The prism's own ray test against Bullet's on a hull of the same corners, turned and scaled.
    std::vector<glm::vec3> corners;
    // Each turn adds a lower and an upper corner, twelve points in all. k = 0 gives (1, ±0.25, 0),
    // the east corner, and the ±0.25 matches the prism's height of 0.5.
    for (int k = 0; k < 6; ++k) {
        const float a = glm::radians(60.0f * static_cast<float>(k));
        corners.push_back({std::cos(a), -0.25f, std::sin(a)});
        corners.push_back({std::cos(a), 0.25f, std::sin(a)});
    }
    // Both shapes get the same pose 20 apart, so a ray shifted by 20 along x meets the hull
    // exactly as the unshifted one meets the prism.
    for (const float x : {0.0f, 20.0f}) {
        Node& node = scene.CreateNode(x == 0.0f ? "Prism" : "Hull");
        node.SetLocalPosition({x, 1, 0});
        node.SetLocalEulerAngles({10, 25, 0});
        node.SetLocalScale({1.5f, 2.0f, 1.5f});
        if (x == 0.0f) {
            node.Add<HexPrismCollider>(1.0f, 0.5f);
        } else {
            node.Add<ConvexHullCollider>(corners);
        }
    }
    const glm::vec3 rays[][2] = {{{0, 5, -5}, {0, -1, 1}},  {{3, 4, 0}, {-1, -1, 0}},  {{-4, 1, 0}, {1, 0, 0}},
                                 {{1, 5, 1}, {0, -1, 0}},   {{0, -5, 0.5f}, {0, 1, 0}}, {{-1, 3, -3}, {0.3f, -0.6f, 0.7f}}};
    for (const auto& ray : rays) {
        RaycastHit prism;
        RaycastHit hull;
        const bool hitPrism = world.Raycast(ray[0], ray[1], prism);
        const bool hitHull = world.Raycast(ray[0] + glm::vec3(20, 0, 0), ray[1], hull);
        // Stops the test on a disagreement. Rays that miss both shapes pass, and their hits are
        // not compared.
        ASSERT_EQ(hitPrism, hitHull);
        if (hitPrism) {
            // The hull's corners are rounded by Bullet's few-centimetre margin.
            EXPECT_NEAR(glm::distance(prism.point + glm::vec3(20, 0, 0), hull.point), 0.0f, 0.05f);
            EXPECT_NEAR(prism.distance, hull.distance, 0.05f);
            // A dot product of 0.98 allows about 11° between the normals, enough to tell one face
            // of the prism from its neighbour.
            EXPECT_GT(glm::dot(prism.normal, hull.normal), 0.98f);
        }
    }
}

TEST_F(PhysicsTest, ShapesStandWhereTheirNodesAreAndScaleWithThem)
{
    struct Case {
        const char* name;
        void (*add)(Node&);
        glm::vec3 scale;
        // Height of the shape's highest point above its node, after scaling.
        float top;
    };
    const std::array<glm::vec3, 1> hull{};
    (void)hull;
    // The tops show how each size is read. A box takes half extents, a capsule its whole height
    // with the caps (2.0 gives 1.0), a prism its full height. Scale multiplies it: 0.4 · 3 / 2 =
    // 0.6. The centre offset adds to the half extent: 1 + 0.5 = 1.5.
    const Case cases[] = {
        {"box", [](Node& n) { n.Add<BoxCollider>(glm::vec3(0.5f, 0.25f, 0.5f)); }, glm::vec3(1), 0.25f},
        {"sphere", [](Node& n) { n.Add<SphereCollider>(0.75f); }, glm::vec3(1), 0.75f},
        {"capsule", [](Node& n) { n.Add<CapsuleCollider>(0.3f, 2.0f); }, glm::vec3(1), 1.0f},
        {"hex", [](Node& n) { n.Add<HexPrismCollider>(1.0f, 0.4f); }, glm::vec3(1), 0.2f},
        {"scaled hex", [](Node& n) { n.Add<HexPrismCollider>(1.0f, 0.4f); }, glm::vec3(1, 3, 1), 0.6f},
        {"pyramid", [](Node& n) {
             const glm::vec3 points[] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {0, 1.5f, 0}};
             n.Add<ConvexHullCollider>(points);
         }, glm::vec3(1), 1.5f},
        {"offset box", [](Node& n) { n.Add<BoxCollider>(glm::vec3(0.5f)).SetCenter({0, 1, 0}); }, glm::vec3(1), 1.5f},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        Node& node = scene.CreateNode(c.name);
        node.SetLocalPosition({x, 2.0f, 0});
        node.SetLocalScale(c.scale);
        c.add(node);
        RaycastHit hit;
        ASSERT_EQ(HitFromAbove({x, 0, 0}, Layers::Everything, &hit), &node) << c.name;
        EXPECT_NEAR(hit.point.y, 2.0f + c.top, 0.03f) << c.name;
        // Keeps the shapes apart, since the earlier ones stay in the scene and must not be under
        // the next ray.
        x += 10.0f;
    }
}

TEST_F(PhysicsTest, LayerMasksPickWhatRaysSee)
{
    Node& tile = Hex({0, 0, 0});
    Node& prop = Ball({0, 1, 0});
    prop.Get<RigidBody>()->SetKinematic(true);
    // The ball spans y 0.75 to 1.25 above the tile's top at 0.5, so it is hit first whenever its
    // layer is in the mask, and the tile shows only when the ball is masked out. An empty mask
    // sees nothing.
    const struct {
        LayerMask mask;
        Node* expected;
    } cases[] = {{Layers::Mask(LayerId::Tile), &tile},
                 {Layers::Mask(LayerId::Prop), &prop},
                 {Layers::Mask(LayerId::Tile, LayerId::Prop), &prop},
                 {Layers::Mask(LayerId::Character), nullptr},
                 {0, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(HitFromAbove({0, 0, 0}, c.mask), c.expected) << c.mask;
    }
    // Moving a node to another layer moves its collider with it.
    prop.SetLayer(CharacterLayer);
    // No frame runs between the layer change and the query, so the world is brought up to date by
    // hand.
    world.SyncTransforms();
    EXPECT_EQ(HitFromAbove({0, 0, 0}, Layers::Mask(LayerId::Tile, LayerId::Prop)), &tile);
    EXPECT_EQ(HitFromAbove({0, 0, 0}, Layers::Mask(LayerId::Character)), &prop);
    // Ignore Raycast stays out of the default mask.
    tile.SetLayer(static_cast<int>(LayerId::IgnoreRaycast));
    // With the prop out of the way, the tile is the only collider left that the ray below could
    // hit.
    prop.SetActive(false);
    world.SyncTransforms();
    RaycastHit hit;
    EXPECT_FALSE(world.Raycast({0, 10, 0}, Down, hit));
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirNodesFromFrameToFrame)
{
    Node& tile = Hex({0, 0, 0});
    EXPECT_EQ(HitFromAbove({0, 0, 0}), &tile);
    tile.SetLocalPosition({5, 1, 0});  // a tween moves the tile late in the frame
    // A frame of 0.01 s is far short of a fixed step of 1 s, so no physics step falls due in it.
    // The frame alone has to carry the collider to its node's new place.
    loop.GetClock().SetFixedDeltaTime(1.0f);
    loop.Step(0.01f);  // the next frame, without a physics step
    loop.GetClock().SetFixedDeltaTime(0.02f);
    EXPECT_EQ(HitFromAbove({0, 0, 0}), nullptr);
    RaycastHit hit;
    ASSERT_EQ(HitFromAbove({5, 0, 0}, Layers::Everything, &hit), &tile);
    EXPECT_NEAR(hit.point.y, 1.5f, 0.02f);
    // Switching the node or its collider off and on shows in the very next query, with no frame or
    // SyncTransforms between.
    tile.SetActive(false);
    EXPECT_EQ(HitFromAbove({5, 0, 0}), nullptr);
    tile.SetActive(true);
    tile.Get<Collider>()->SetEnabled(false);
    EXPECT_EQ(HitFromAbove({5, 0, 0}), nullptr);
    tile.Get<Collider>()->SetEnabled(true);
    EXPECT_EQ(HitFromAbove({5, 0, 0}), &tile);
    tile.SetLocalPosition({-5, 0, 0});
    world.SyncTransforms();  // moved and asked within one frame
    EXPECT_EQ(HitFromAbove({-5, 0, 0}), &tile);
    // The tile reference is dead after this; only the empty column may be checked.
    scene.DestroyImmediate(tile);
    EXPECT_EQ(HitFromAbove({-5, 0, 0}), nullptr);
}

TEST_F(PhysicsTest, ABodyOfSeveralCollidersReportsTheOneHit)
{
    Node& prop = scene.CreateNode("Prop");
    prop.SetLocalPosition({0, 1, 0});
    auto& left = prop.Add<BoxCollider>(glm::vec3(0.25f));
    left.SetCenter({-1, 0, 0});
    auto& right = prop.Add<SphereCollider>(0.25f);
    right.SetCenter({1, 0, 0});
    RigidBody& body = prop.Add<RigidBody>(1.0f, true);
    RaycastHit hit;
    ASSERT_NE(HitFromAbove({1, 0, 0}, Layers::Everything, &hit), nullptr);
    EXPECT_EQ(hit.collider, &right);
    EXPECT_EQ(hit.body, &body);
    ASSERT_NE(HitFromAbove({-1, 0, 0}, Layers::Everything, &hit), nullptr);
    EXPECT_EQ(hit.collider, &left);
    // The box covers x from -1.25 to -0.75 and the sphere 0.75 to 1.25, so a ray through the
    // node's own position passes between them.
    EXPECT_EQ(HitFromAbove({0, 0, 0}), nullptr);
}

TEST_F(PhysicsTest, OverlapSphereFillsTheCallersBufferWithoutAllocating)
{
    Hex({0, 0, 0});
    std::array<Node*, 5> props{};
    for (int i = 0; i < 5; ++i) {
        // The centres run from x = 0 to 1.2. The farthest is about 1.23 from the query's centre at
        // (0, 0.5, 0), so all five lie within its radius of 1.5.
        props[static_cast<std::size_t>(i)] = &Ball({0.3f * static_cast<float>(i), 0.75f, 0}, PropLayer);
        props[static_cast<std::size_t>(i)]->Get<RigidBody>()->SetKinematic(true);
    }
    Ball({5, 0.75f, 0}).Get<RigidBody>()->SetKinematic(true);  // far away

    std::array<Collider*, 8> buffer{};
    EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.5f, buffer, Layers::Mask(LayerId::Prop)), 5u);
    EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.5f, buffer), 6u) << "the tile too, without a mask";

    std::array<Collider*, 3> small{};
    // Installed only now, so that building the scene is not counted. The hook is swapped back
    // right after the query, before the checks.
    btAlignedAllocSetCustom(&CountingBulletAlloc, &CountingBulletFree);
    const long before = g_allocations.load();
    const std::size_t count = world.OverlapSphere({0, 0.5f, 0}, 1.5f, small, Layers::Mask(LayerId::Prop));
    // Taken before any check runs, because the counter goes on counting for the whole program.
    const long made = g_allocations.load() - before;
    btAlignedAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(made, 0);
    // Must be an ASSERT: the loop below dereferences all three entries, which start out null.
    ASSERT_EQ(count, 3u) << "never more than the buffer holds";
    // Five props match and three fit. The entries must differ, so no collider may be reported
    // twice.
    EXPECT_NE(small[0], small[1]);
    EXPECT_NE(small[1], small[2]);
    EXPECT_NE(small[0], small[2]);
    for (Collider* c : small) {
        EXPECT_EQ(c->GetNode().Layer(), PropLayer);
    }
    // The sphere covers x from 2.5 to 3.5; the cluster ends at 1.45 and the far ball begins at
    // 4.75.
    EXPECT_EQ(world.OverlapSphere({3, 0.75f, 0}, 0.5f, buffer, Layers::Mask(LayerId::Prop)), 0u) << "between the cluster and the far one";
    EXPECT_EQ(world.OverlapSphere({0, 0.5f, 0}, 1.5f, std::span<Collider*>(), Layers::Mask(LayerId::Prop)), 0u);
}

TEST_F(PhysicsTest, AThrownBodyFlysTheArcTheStepsPredict)
{
    // The game's prop throw: 25° up, the ballistic speed to land on a point d away and h below.
    const float dt = loop.GetClock().FixedDeltaTime();
    const float g = 9.81f;
    const glm::vec3 start{0, 3, 0};
    const glm::vec3 aim{4, 0, 3};
    const float d = glm::length(glm::vec2(aim.x - start.x, aim.z - start.z));
    const float h = start.y - aim.y;
    const float elevation = glm::radians(25.0f);
    // Solves d·tan θ + h = g·d² / (2·v²·cos² θ) for v. With d = 5 and h = 3 the root is about
    // 4.80, the horizontal speed, and dividing by cos 25° gives about 5.29. The flight then takes
    // 5 / 4.80, about 1.04 s.
    const float speed = std::sqrt(d * d * g * 0.5f / (d * std::tan(elevation) + h)) / std::cos(elevation);
    const glm::vec3 flat = glm::normalize(glm::vec3(aim.x, 0, aim.z) - glm::vec3(start.x, 0, start.z));
    const glm::vec3 velocity = flat * (speed * std::cos(elevation)) + glm::vec3(0, speed * std::sin(elevation), 0);

    Node& prop = Ball(start);
    prop.Get<RigidBody>()->SetAngularVelocity({0, 0, 0});
    prop.Get<RigidBody>()->SetVelocity(velocity);

    // Semi-implicit Euler, as the solver integrates: velocity first, then position.
    glm::vec3 predictedPosition = start;
    glm::vec3 predictedVelocity = velocity;
    glm::vec3 landing{0.0f};
    // The limit only ends a throw that never comes down; landing then stays at zero and fails the
    // checks after the loop.
    for (int step = 0; step < 200; ++step) {
        const glm::vec3 before = prop.Position();
        loop.Step(dt);
        predictedVelocity.y -= g * dt;
        predictedPosition += predictedVelocity * dt;
        ASSERT_NEAR(glm::distance(prop.Position(), predictedPosition), 0.0f, 2e-3f) << "step " << step;
        if (prop.Position().y <= aim.y) {
            // Share of the last step at which the body crossed the aim height. Falling from 0.04
            // to -0.06 gives 0.4, so the landing point lies 40% of the way between the two
            // positions.
            const float t = (before.y - aim.y) / (before.y - prop.Position().y);
            landing = before + (prop.Position() - before) * t;
            break;
        }
    }
    // The steps drop a little below the exact parabola; it still lands on the aim point.
    EXPECT_NEAR(landing.x, aim.x, 0.2f);
    EXPECT_NEAR(landing.z, aim.z, 0.2f);
}

TEST_F(PhysicsTest, ForcesAndVelocityChanges)
{
    const float dt = loop.GetClock().FixedDeltaTime();
    struct Case {
        ForceMode mode;
        glm::vec3 push;
        float mass;
        glm::vec3 velocity;  // after one step, gravity off
    };
    // Impulse and Force are divided by the mass: 2 / 4 = 0.5, and 8 / 4 = 2 per second over one
    // step. VelocityChange and Acceleration ignore it, which the mass of 4 makes visible.
    const Case cases[] = {
        {ForceMode::VelocityChange, {2, 0, 0}, 4.0f, {2, 0, 0}},
        {ForceMode::Impulse, {2, 0, 0}, 4.0f, {0.5f, 0, 0}},
        {ForceMode::Force, {8, 0, 0}, 4.0f, {2 * dt, 0, 0}},
        {ForceMode::Acceleration, {8, 0, 0}, 4.0f, {8 * dt, 0, 0}},
    };
    for (const Case& c : cases) {
        Node& node = Ball({0, 10, 0}, PropLayer, 0.25f, c.mass);
        RigidBody& body = *node.Get<RigidBody>();
        // With gravity on, each step would add g · dt to the velocity and hide the effect of the
        // push.
        body.SetUseGravity(false);
        body.AddForce(c.push, c.mode);
        world.Step(dt);
        EXPECT_NEAR(glm::distance(body.Velocity(), c.velocity), 0.0f, 1e-4f) << static_cast<int>(c.mode);
        world.Step(dt);
        EXPECT_NEAR(glm::distance(body.Velocity(), c.velocity), 0.0f, 1e-4f) << "forces last one step";
        // The next case puts its ball in the same spot, so this one has to go or the two would
        // collide.
        scene.DestroyImmediate(node);
    }
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirNodesDynamicOnesDriveThem)
{
    Node& prop = Ball({0, 5, 0});
    RigidBody& body = *prop.Get<RigidBody>();
    body.SetKinematic(true);
    for (int i = 0; i < 10; ++i) {
        loop.Step(0.02f);
    }
    EXPECT_FLOAT_EQ(prop.Position().y, 5.0f) << "gravity does not move a kinematic body";
    prop.SetLocalPosition({2, 5, 0});
    // The step takes the kinematic body to wherever its node was put; the body does not pull the
    // node back.
    world.Step(0.02f);
    EXPECT_NEAR(glm::distance(body.Position(), glm::vec3(2, 5, 0)), 0.0f, 1e-5f);

    // Fifty steps of 0.02 s drop the ball by about 5, from y = 5 to near 0. That x stays at 2
    // shows it starts from where the node was moved.
    body.SetKinematic(false);
    for (int i = 0; i < 50; ++i) {
        loop.Step(0.02f);
    }
    EXPECT_LT(prop.Position().y, 0.5f) << "fell for a second";
    EXPECT_NEAR(prop.Position().x, 2.0f, 1e-4f);

    // Setting a dynamic body's node by hand teleports it and keeps its velocity.
    const glm::vec3 velocity = body.Velocity();
    prop.SetPosition({-3, 20, 1});
    world.Step(0.02f);
    EXPECT_NEAR(prop.Position().x, -3.0f, 1e-4f);
    EXPECT_GT(prop.Position().y, 19.0f);
    // Already falling at nearly 10 units a second, it gains one more step of gravity. A teleport
    // that reset the velocity would leave it far slower.
    EXPECT_LT(body.Velocity().y, velocity.y);
}

TEST_F(PhysicsTest, AKinematicBodyPushesWithTheSpeedOfItsNode)
{
    // A tile-sized paddle carried up by its node launches the ball resting on it.
    Node& paddle = scene.CreateNode("Paddle");
    paddle.Add<BoxCollider>(glm::vec3(2.0f, 0.25f, 2.0f));
    RigidBody& paddleBody = paddle.Add<RigidBody>(1.0f, true);
    // Paddle top 0.25 plus ball radius 0.25: the ball starts just touching, and the next second
    // lets it settle.
    Node& ball = Ball({0, 0.5f, 0});
    for (int i = 0; i < 50; ++i) {
        loop.Step(0.02f);
    }
    ASSERT_NEAR(ball.Position().y, 0.5f, 0.05f) << "resting on the paddle";
    for (int i = 0; i < 5; ++i) {
        paddle.SetLocalPosition({0, 0.1f * static_cast<float>(i + 1), 0});  // 5 units a second
        loop.Step(0.02f);
    }
    // Nothing sets this velocity directly; it comes from the node's movement over the step, 0.1 /
    // 0.02 = 5.
    EXPECT_NEAR(paddleBody.Velocity().y, 5.0f, 0.01f);
    EXPECT_GT(ball.Get<RigidBody>()->Velocity().y, 3.0f);
}

// Things physics does not move make no contacts with each other; a prop held still inside the
// reach of a tile or a kinematic paddle must still meet it the moment it is let go.
TEST_F(PhysicsTest, APropLetGoOverWhatPhysicsDoesNotMoveLandsOnIt)
{
    struct Case {
        const char* floor;
        bool kinematicFloor;
    };
    for (const Case c : {Case{"tile", false}, Case{"kinematic paddle", true}}) {
        SCOPED_TRACE(c.floor);
        Node& floor = scene.CreateNode("Floor");
        floor.SetLayer(TileLayer);
        if (c.kinematicFloor) {
            floor.Add<BoxCollider>(glm::vec3(2.0f, 0.5f, 2.0f));
            floor.Add<RigidBody>(1.0f, true);
        } else {
            floor.Add<HexPrismCollider>(2.0f, 1.0f);
        }
        // The ball's underside is at 0.55 and either floor's top at 0.5, so it hovers close above
        // without touching.
        Node& ball = Ball({0, 0.8f, 0});
        RigidBody& body = *ball.Get<RigidBody>();
        body.SetKinematic(true);
        // These steps let the world meet the pair while neither side can move, the state from
        // which letting go must still produce a contact.
        for (int i = 0; i < 10; ++i) {
            loop.Step(0.02f);
        }
        body.SetKinematic(false);
        for (int i = 0; i < 100; ++i) {
            loop.Step(0.02f);
        }
        EXPECT_NEAR(ball.Position().y, 0.75f, 0.05f) << "resting on the floor, not through it";
        scene.DestroyImmediate(ball);
        scene.DestroyImmediate(floor);
    }
}

TEST_F(PhysicsTest, TheCollisionMatrixDecidesWhatRests)
{
    struct Case {
        int floorLayer;
        bool collide;
        bool rests;
    };
    // The character layer is tried without collisions and then with them, so the second setting
    // must undo the first.
    const Case cases[] = {{TileLayer, true, true}, {CharacterLayer, false, false}, {CharacterLayer, true, true}};
    for (const Case& c : cases) {
        // Set with the prop layer first and read back with it second: the matrix has to be
        // symmetric.
        world.SetLayersCollide(PropLayer, c.floorLayer, c.collide);
        EXPECT_EQ(world.LayersCollide(c.floorLayer, PropLayer), c.collide);
        Node& floor = Hex({0, 0, 0}, c.floorLayer, 3.0f, 1.0f);
        Node& ball = Ball({0, 2, 0});
        for (int i = 0; i < 100; ++i) {
            loop.Step(0.02f);
        }
        if (c.rests) {
            EXPECT_NEAR(ball.Position().y, 0.75f, 0.05f) << c.floorLayer;
        } else {
            // Two seconds of free fall take the ball to about -18, well past this limit.
            EXPECT_LT(ball.Position().y, -5.0f) << c.floorLayer;
        }
        scene.DestroyImmediate(ball);
        scene.DestroyImmediate(floor);
    }
}

TEST_F(PhysicsTest, ClonedPropsBringTheirBodies)
{
    Node& original = Ball({0, 2, 0});
    // Changed after the body was added, so the clone must copy the current mass and not the 1 that
    // Ball passed in.
    original.Get<RigidBody>()->SetMass(3.0f);
    Node& clone = scene.Instantiate(original);
    clone.SetPosition({6, 2, 0});
    ASSERT_NE(clone.Get<RigidBody>(), nullptr);
    EXPECT_FLOAT_EQ(clone.Get<RigidBody>()->Mass(), 3.0f);
    // Asked before any frame has run. The original stands 6 away, so only the clone can be in this
    // column.
    EXPECT_EQ(HitFromAbove({6, 0, 0}), &clone);
    for (int i = 0; i < 40; ++i) {
        loop.Step(0.02f);
    }
    EXPECT_LT(clone.Position().y, 0.0f) << "fell 0.8 s";
}

TEST_F(PhysicsTest, TheWorldRaycasterAnswersOnlyWhileEnabled)
{
    Node& tile = Hex({0, 0, 0});
    Node& camera = scene.CreateNode("Camera");
    auto& raycaster = camera.Add<PhysicsRaycaster>();
    raycaster.eventMask = Layers::Mask(LayerId::Tile);
    // The slanted ray reaches the tile's top, y = 0.5, at z = -0.5, inside the flat side at
    // -0.866.
    EXPECT_EQ(raycaster.Raycast({0, 10, -10}, {0, -1, 1}), &tile);
    raycaster.SetEnabled(false);
    EXPECT_EQ(raycaster.Raycast({0, 10, -10}, {0, -1, 1}), nullptr);
    // Enabled again first, so that the null below can come only from the mask.
    raycaster.SetEnabled(true);
    raycaster.eventMask = Layers::Mask(LayerId::Prop);
    EXPECT_EQ(raycaster.Raycast({0, 10, -10}, {0, -1, 1}), nullptr);
}

}  // namespace
}  // namespace tuko::engine
