/*
 * Fills a scene with sample content built in code. BuildDemoWorld makes the sun, a camera rig and
 * the colour grading, and returns pointers to the parts a caller may want to steer.
 * BuildDemoIsland and BuildBenchField add geometry but neither light nor camera, so they rely on
 * those being set up separately. The builders do not call one another; they share the colours, hex
 * size and mesh helpers defined first. Props are children of their tile and tiles children of one
 * root node, so positions below the root are relative.
 */
#include "sandbox/DemoScene.h"

#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/HexLayout.h"

namespace tuko::sandbox {

using namespace tuko::engine;

namespace {

constexpr glm::vec4 kGrass{0.56f, 0.80f, 0.42f, 1.0f};
constexpr glm::vec4 kSand{0.93f, 0.80f, 0.58f, 1.0f};
constexpr glm::vec4 kTrunk{0.58f, 0.40f, 0.26f, 1.0f};
constexpr glm::vec4 kLeaves{0.36f, 0.70f, 0.38f, 1.0f};
constexpr glm::vec4 kRock{0.72f, 0.72f, 0.76f, 1.0f};
constexpr float kHexRadius = 1.0f;

glm::vec3 HexCenter(int q, int r) { return HexLayout::World(HexCoordinates(q, r), kHexRadius); }

// Merges trunk and leaves into one mesh, so a tree needs a single renderer. The leaves are scaled
// before they are moved, which keeps the 0.62 lift from being stretched by the 1.15 height factor.
Mesh TreeMesh(bool flatLeaves = true)
{
    Mesh trunk = MeshBuilder::Prism(6, 0.08f, 0.45f, 0.0f, kTrunk);
    Mesh leaves = MeshBuilder::Icosphere(0.3f, 1, kLeaves, flatLeaves);
    return MeshBuilder::Merge({{&trunk, glm::mat4(1.0f)},
                               {&leaves, glm::scale(glm::translate(glm::mat4(1.0f), {0.0f, 0.62f, 0.0f}), glm::vec3(1.0f, 1.15f, 1.0f))}});
}

std::shared_ptr<Material> VertexColored(const char* name)
{
    return std::make_shared<Material>(name, ShaderKind::Lit, glm::vec4(1.0f));
}

}  // namespace

// Yaw sits on the rig, pitch on the holder and distance on the camera node, so each can change
// without disturbing the others, and turning the rig swings the camera around target. The returned
// struct holds the addresses of objects made here and is usable only while they exist.
DemoWorld BuildDemoWorld(Scene& scene, const glm::vec3& target, float distance, float pitchDegrees, float yawDegrees)
{
    DemoWorld world;
    Node& sun = scene.CreateNode("Sun");
    sun.SetLocalEulerAngles({52.0f, -35.0f, 0.0f});
    auto& light = sun.Add<DirectionalLight>();
    light.color = {1.0f, 0.95f, 0.86f};
    world.sun = &sun;

    Node& rig = scene.CreateNode("CameraRig");
    rig.SetLocalPosition(target);
    rig.SetLocalEulerAngles({0.0f, yawDegrees, 0.0f});
    Node& holder = scene.CreateNode("CameraHolder", &rig);
    holder.SetLocalEulerAngles({pitchDegrees, 0.0f, 0.0f});
    Node& cameraNode = scene.CreateNode("WorldCamera", &holder);
    cameraNode.SetLocalPosition({0.0f, 0.0f, -distance});
    auto& camera = cameraNode.Add<Camera>();
    camera.fieldOfView = 40.0f;
    camera.nearClip = 0.5f;
    camera.farClip = 300.0f;
    // Starts from all layers and clears two bits, so this camera leaves out nodes on the UI and
    // Character layers.
    camera.cullingMask = Layers::Everything & ~Layers::Mask(LayerId::UI) & ~Layers::Mask(LayerId::Character);
    world.camera = &camera;
    world.cameraRig = &rig;

    Node& volumeNode = scene.CreateNode("PostProcess");
    auto& volume = volumeNode.Add<PostProcessVolume>();
    auto profile = std::make_shared<PostProcessProfile>();
    profile->saturation = 1.08f;
    profile->contrast = 1.04f;
    profile->colorFilter = {1.02f, 1.0f, 0.97f};
    profile->vignette = 0.18f;
    volume.profile = profile;
    return world;
}

void BuildDemoIsland(Scene& scene, int rings)
{
    Node& island = scene.CreateNode("Island");
    // The fixed seed repeats the same sequence on each call, so the same rings value gives the
    // same props. Adding or reordering a draw below changes everything placed after it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The tile is 4% smaller than the grid's hexagon, which leaves a narrow gap between
    // neighbours.
    auto tileMesh = std::make_shared<Mesh>(MeshBuilder::Hexagon(kHexRadius * 0.96f, 0.5f, 0.08f, kGrass, kSand));
    auto treeMesh = std::make_shared<Mesh>(TreeMesh());
    auto rockMesh = std::make_shared<Mesh>(MeshBuilder::Icosphere(0.18f, 0, kRock, true));
    auto tiles = VertexColored("Tiles");
    auto props = VertexColored("Props");
    for (int q = -rings; q <= rings; ++q) {
        // These bounds also keep q + r within -rings to rings, which cuts the corners off the
        // rhombus and leaves a hexagon. With rings 2, column q = 1 runs r from -2 to 1, and the
        // island has 19 tiles.
        for (int r = std::max(-rings, -q - rings); r <= std::min(rings, -q + rings); ++r) {
            Node& tile = scene.CreateNode("Tile", &island);
            // The remainder takes the sign of the sum, so lift ranges from -0.08 to 0.08: q = 1, r
            // = 0 gives 0.04, and q = -1, r = 0 gives -0.04.
            const float lift = 0.04f * static_cast<float>((q * 7 + r * 13) % 3);
            tile.SetLocalPosition(HexCenter(q, r) + glm::vec3(0.0f, lift, 0.0f));
            tile.SetLayer(static_cast<int>(LayerId::Tile));
            tile.Add<MeshRenderer>(tileMesh, tiles);
            const float roll = unit(random);
            // A roll below 0.3 makes a tree and one from 0.3 up to 0.45 a rock. The centre tile
            // gets no tree: a low roll there falls through to the rock branch.
            if (roll < 0.3f && (q != 0 || r != 0)) {
                Node& tree = scene.CreateNode("Tree", &tile);
                tree.SetLocalPosition({unit(random) * 0.4f - 0.2f, 0.5f, unit(random) * 0.4f - 0.2f});
                tree.SetLocalScale(glm::vec3(1.0f + unit(random) * 0.5f));
                tree.Add<MeshRenderer>(treeMesh, props);
            } else if (roll < 0.45f) {
                Node& rock = scene.CreateNode("Rock", &tile);
                rock.SetLocalPosition({unit(random) * 0.5f - 0.25f, 0.52f, unit(random) * 0.5f - 0.25f});
                rock.SetLocalScale({1.3f, 0.7f, 1.0f});
                rock.Add<MeshRenderer>(rockMesh, props);
            }
        }
    }
    // A waterway across the island, drawn as a flat line on the tiles.
    Node& path = scene.CreateNode("Waterway", &island);
    auto& line = path.Add<LineRenderer>();
    line.alignment = LineAlignment::FlatUp;
    line.startWidth = line.endWidth = 0.32f;
    line.startColor = line.endColor = {0.35f, 0.72f, 0.92f, 1.0f};
    line.material = std::make_shared<Material>("Waterway", ShaderKind::Unlit);
    // Runs along r = 0 to the centre, then bends towards the corner at (rings, -rings); with rings
    // 3 the points are (-3,0), (-1,0), (0,0), (1,-1) and (3,-3).
    line.SetPositions({HexCenter(-rings, 0) + glm::vec3(0, 0.56f, 0), HexCenter(-1, 0) + glm::vec3(0, 0.56f, 0),
                       HexCenter(0, 0) + glm::vec3(0, 0.56f, 0), HexCenter(1, -1) + glm::vec3(0, 0.56f, 0),
                       HexCenter(rings, -rings) + glm::vec3(0, 0.56f, 0)});

    Node& sea = scene.CreateNode("Sea");
    sea.SetLocalPosition({0.0f, 0.1f, 0.0f});
    sea.SetLayer(static_cast<int>(LayerId::Water));
    sea.Add<WaterSurface>();

    Node& sparkles = scene.CreateNode("Sparkles");
    sparkles.SetLocalPosition({0.0f, 1.2f, 0.0f});
    auto& ps = sparkles.Add<ParticleSystem>();
    ps.shape = ParticleShape::Box;
    ps.boxSize = {6.0f, 0.5f, 6.0f};
    // At 12 a second and lifetimes of 1.5 to 2.5 seconds, the cloud settles at somewhere between
    // 18 and 30 particles.
    ps.rateOverTime = 12.0f;
    ps.startSpeed = {0.1f, 0.35f};
    ps.startLifetime = {1.5f, 2.5f};
    ps.startSize = {0.08f, 0.16f};
    ps.startColorA = {1.0f, 0.97f, 0.7f, 0.9f};
    ps.startColorB = {1.0f, 1.0f, 1.0f, 0.7f};
    ps.blend = BlendMode::Additive;
    ps.Simulate(2.0f);  // already sparkling in the first frame
}

// Makes count mesh renderers in total, tiles and trees together, and returns the triangles summed
// over all of them, although the meshes themselves are shared.
int BuildBenchField(Scene& scene, int count)
{
    Node& field = scene.CreateNode("Field");
    Mesh hex = MeshBuilder::Hexagon(kHexRadius * 0.96f, 0.5f, 0.08f, kGrass, kSand);
    Mesh bush = MeshBuilder::Icosphere(0.22f, 1, kLeaves);
    // The bush is baked into the tile mesh, so it adds triangles without adding a renderer.
    auto tileMesh = std::make_shared<Mesh>(MeshBuilder::Merge({{&hex, glm::mat4(1.0f)}, {&bush, glm::translate(glm::mat4(1.0f), {0.3f, 0.6f, 0.2f})}}));
    auto treeMesh = std::make_shared<Mesh>(TreeMesh(false));
    auto tiles = VertexColored("Tiles");
    auto props = VertexColored("Props");
    // A cell holds up to two renderers, so count / 2 cells are enough. For 1000 that is 500 cells,
    // whose root 22.4 rounds up to 23, giving room for 529.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count) * 0.5f)));
    int made = 0;
    int triangles = 0;
    for (int q = 0; q < side && made < count; ++q) {
        for (int r = 0; r < side && made < count; ++r) {
            // Centres the field on the origin and shifts r back by half the column offset, 2 for
            // column offset 4, so the skewed hex axes give a roughly rectangular field instead of
            // a slanted one.
            const glm::vec3 center = HexCenter(q - side / 2, r - side / 2 - (q - side / 2) / 2);
            Node& tile = scene.CreateNode("Tile", &field);
            tile.SetLocalPosition(center);
            tile.Add<MeshRenderer>(tileMesh, tiles);
            ++made;
            triangles += static_cast<int>(tileMesh->TriangleCount());
            // With an odd count the last tile stays bare: 3 makes tile, tree, tile.
            if (made < count) {
                Node& t = scene.CreateNode("Tree", &tile);
                t.SetLocalPosition({-0.3f, 0.5f, -0.1f});
                t.Add<MeshRenderer>(treeMesh, props);
                ++made;
                triangles += static_cast<int>(treeMesh->TriangleCount());
            }
        }
    }
    return triangles;
}

}  // namespace tuko::sandbox
