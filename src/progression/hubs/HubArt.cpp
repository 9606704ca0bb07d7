/*
 * Builds the plain hub look in code: simple meshes, coloured materials, the world item's clip and
 * the tiles' show settings. HubArt::Plain fills one HubArt with them and returns it; the helpers
 * before it make single meshes and materials. Meshes and materials are held by shared pointers, so
 * many tiles can use one copy. The two highlight templates are different: they are nodes made
 * under the holder, and the art keeps bare pointers to them, so they are usable only while those
 * nodes live.
 */
#include "progression/hubs/HubArt.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {
namespace {

using engine::Material;
using engine::MeshBuilder::Box;
using engine::MeshBuilder::Hexagon;

std::shared_ptr<Material> Lit(const char* name, glm::vec4 color) { return std::make_shared<Material>(name, engine::ShaderKind::Lit, color); }

std::shared_ptr<Material> Glow(const char* name, glm::vec4 color)
{
    auto material = std::make_shared<Material>(name, engine::ShaderKind::Unlit, color);
    material->blend = engine::BlendMode::Additive;
    return material;
}

std::shared_ptr<engine::Mesh> Shared(engine::Mesh mesh) { return std::make_shared<engine::Mesh>(std::move(mesh)); }

// A padlock standing on the tile: a body and its shackle.
engine::Mesh LockMesh()
{
    const engine::Mesh body = Box({0.42f, 0.32f, 0.16f}, {0.36f, 0.37f, 0.44f, 1.0f});
    // Nine points from angle 0 to pi: the arch starts at (0.13, 0.32), peaks at (0, 0.46) and ends
    // at (-0.13, 0.32). Its feet are at 0.32, the body's height, so a taller body needs them moved
    // too.
    std::vector<glm::vec3> arch;
    for (int i = 0; i <= 8; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 8.0f;
        arch.emplace_back(0.13f * std::cos(a), 0.32f + 0.14f * std::sin(a), 0.0f);
    }
    const engine::Mesh shackle = engine::MeshBuilder::Tube(arch, 0.035f, 6, {0.7f, 0.72f, 0.76f, 1.0f});
    return engine::MeshBuilder::Merge({{&body, glm::translate(glm::mat4(1.0f), {0.0f, 0.16f, 0.0f})}, {&shackle, glm::mat4(1.0f)}});
}

// A pennant on a pole: a level done.
engine::Mesh FlagMesh()
{
    const engine::Mesh pole = Box({0.05f, 0.75f, 0.05f}, {0.92f, 0.92f, 0.9f, 1.0f});
    const engine::Mesh cloth = Box({0.34f, 0.22f, 0.03f}, {0.95f, 0.3f, 0.25f, 1.0f});
    // The lifts suit boxes centred on their origin: the pole's 0.375 is half its 0.75, and the
    // cloth's top, 0.64 + 0.11, meets the pole's at 0.75.
    return engine::MeshBuilder::Merge({{&pole, glm::translate(glm::mat4(1.0f), {0.0f, 0.375f, 0.0f})},
                                       {&cloth, glm::translate(glm::mat4(1.0f), {0.17f, 0.64f, 0.0f})}});
}

}  // namespace

// islandMesh and islandMaterial are left unset, so a level hub built from this art has no ground
// mesh.
HubArt HubArt::Plain(engine::Node& holder)
{
    HubArt art;
    // Apart enough for a drawn path between neighbours.
    art.tileSpacing = 1.45f;
    art.tileMesh = Shared(Hexagon(art.tileRadius, art.tileHeight, 0.05f));
    art.sceneryMesh = Shared(Hexagon(art.tileRadius, art.tileHeight * 0.8f, 0.05f));
    // 0.92 * 0.62 gives a radius of about 0.57, which leaves a band of the tile's own top visible
    // around the state colour.
    art.markerMesh = Shared(Hexagon(art.tileRadius * 0.62f, 0.06f));
    // Reaches 1.80 against the island's 1.7, so its edge shows around the island.
    art.shoalMesh = Shared(Hexagon(art.worldIslandRadius * 1.06f, 0.06f));
    art.difficultyMarkMesh = Shared(Box({0.17f, 0.18f, 0.17f}));
    art.lockMesh = Shared(LockMesh());
    art.flagMesh = Shared(FlagMesh());
    art.entryMesh = Shared(Box({0.5f, 0.1f, 0.9f}));
    // A cut gem: the world's treasure, gold once won, grey until then.
    art.rewardMesh = Shared(engine::MeshBuilder::Lathe({{0.0f, -0.48f}, {0.42f, 0.06f}, {0.3f, 0.22f}, {0.0f, 0.28f}}, 8, glm::vec4(1.0f), true));
    art.cloudMesh = Shared(Box({1.2f, 0.3f, 0.8f}));

    art.tileMaterial = Lit("Hub Tile", {0.93f, 0.86f, 0.68f, 1.0f});
    art.sceneryMaterial = Lit("Hub Scenery", {0.45f, 0.72f, 0.38f, 1.0f});
    art.difficultyMarkMaterial = Lit("Difficulty Mark", {0.95f, 0.45f, 0.12f, 1.0f});
    // The lock and flag carry their colours in their vertices.
    art.lockMaterial = Lit("Lock", glm::vec4(1.0f));
    art.flagMaterial = Lit("Flag", glm::vec4(1.0f));
    art.entryMaterial = Lit("Jetty", {0.55f, 0.38f, 0.22f, 1.0f});
    art.rewardMaterial = Lit("World Item", {1.0f, 0.8f, 0.2f, 1.0f});
    art.rewardGrayscaleMaterial = Lit("World Item Grey", {0.6f, 0.6f, 0.6f, 1.0f});
    art.cloudMaterial = Lit("Cloud", {0.96f, 0.97f, 1.0f, 1.0f});

    art.tileCompletedMaterial = Lit("Tile Completed", {0.3f, 0.75f, 0.4f, 1.0f});
    art.tileLockedMaterial = Lit("Tile Locked", {0.55f, 0.55f, 0.6f, 1.0f});
    art.tileUnlockedMaterial = Lit("Tile Unlocked", {0.25f, 0.6f, 0.95f, 1.0f});
    art.difficultyCompletedMaterial = Lit("Difficulty Completed", {1.0f, 0.82f, 0.2f, 1.0f});
    art.pathCompletedMaterial = std::make_shared<Material>("Path Completed", engine::ShaderKind::Unlit, glm::vec4(0.3f, 0.75f, 0.4f, 1.0f));
    art.pathLockedMaterial = std::make_shared<Material>("Path Locked", engine::ShaderKind::Unlit, glm::vec4(0.5f, 0.5f, 0.55f, 1.0f));
    art.pathUnlockedMaterial = std::make_shared<Material>("Path Unlocked", engine::ShaderKind::Unlit, glm::vec4(0.95f, 0.9f, 0.45f, 1.0f));
    // The paths are flat ribbons, so both faces are drawn and the ribbon's facing does not matter.
    for (const auto& path : {art.pathCompletedMaterial, art.pathLockedMaterial, art.pathUnlockedMaterial}) {
        path->doubleSided = true;
    }

    engine::Node& highlight = holder.GetScene().CreateNode("TileHighlight", &holder);
    auto glow = Glow("Tile Highlight", {1.0f, 0.95f, 0.55f, 0.6f});
    // Opacity starts at zero and is separate from the colour's alpha of 0.6.
    glow->SetFloat(engine::ShaderIds::Opacity, 0.0f);
    highlight.Add<engine::MeshRenderer>(Shared(Hexagon(art.tileRadius * 1.08f, 0.04f)), glow).castShadows = false;
    highlight.SetActive(false);
    art.highlightTemplate = &highlight;
    // A ring of light on the water around an open world's island.
    engine::Node& worldHighlight = holder.GetScene().CreateNode("TileHighlight", &holder);
    // Its own material, so changing this opacity leaves the tile glow alone.
    auto worldGlow = Glow("World Highlight", {1.0f, 0.95f, 0.55f, 0.6f});
    worldGlow->SetFloat(engine::ShaderIds::Opacity, 0.0f);
    worldHighlight.Add<engine::MeshRenderer>(Shared(Hexagon(art.worldIslandRadius * 1.16f, 0.03f)), worldGlow).castShadows = false;
    worldHighlight.SetActive(false);
    art.worldHighlightTemplate = &worldHighlight;

    // The world item hovers over the exit and turns slowly, a prize waiting: two bobs a turn.
    art.rewardFloat = std::make_shared<engine::AnimationClip>("World Item Float");
    art.rewardFloat->loop = true;
    // The name must match the node BuildLevelHub creates for the item's mesh. The first and last
    // keys are both 0, so the loop joins without a jump.
    art.rewardFloat->Add("Body", engine::TransformProperty::PositionY,
                         engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.2f, 0.12f, 0.0f, 0.0f}, {2.4f, 0.0f, 0.0f, 0.0f},
                                                 {3.6f, 0.12f, 0.0f, 0.0f}, {4.8f, 0.0f, 0.0f, 0.0f}}));
    // 360 degrees in 4.8 s is 75 a second, and the turn ends facing where it began.
    art.rewardFloat->Add("Body", engine::TransformProperty::RotationY, engine::AnimationCurve::Linear(0.0f, 0.0f, 4.8f, 360.0f));

    // Tiles rise from below the sea and settle with a small overshoot.
    art.tileShow.movementEnabled = true;
    art.tileShow.movement = {0.0f, -2.0f, 0.0f};
    art.tileShow.movementShowDuration = 0.35f;
    art.tileShow.movementHideDuration = 0.25f;
    // The curve peaks at 1.06 at 0.72 of the time, so on a rise of 2 a tile goes 0.12 past its
    // place, about 0.25 s into the 0.35, and then sinks back.
    art.tileShow.movementShowEase = engine::AnimationCurve({{0.0f, 0.0f, 2.8f, 2.8f}, {0.72f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    art.tileShow.movementHideEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    art.tileShow.scaleEnabled = true;
    art.tileShow.scale = glm::vec3(0.2f);
    // Shorter than the 0.35 s rise, so a tile is full size before it has settled.
    art.tileShow.scaleShowDuration = 0.3f;
    art.tileShow.scaleHideDuration = 0.25f;
    art.tileShow.SetOrderDelay(0.03f);
    return art;
}

}  // namespace tuko
