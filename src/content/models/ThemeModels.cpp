/*
 * Builds the meshes and materials that one theme's boards are drawn with. The ThemeModelSet
 * constructor fills the fixed tables of tiles and paths up front, while decorations, world objects
 * and creatures are built on first request and cached under one lock. For straights, curves and
 * turns, a water piece recipe gives a curve, and that same curve shapes both the channel and the
 * water in it; springs and ponds use a straight run into a pool instead. Meshes pass through Share
 * last, which packs them and hands them out as shared pointers. Materials are made separately and
 * passed in, so they can exist before any model does.
 */
#include "content/models/ThemeModels.h"

#include <algorithm>
#include <vector>

#include "content/models/DecorationMeshes.h"
#include "content/models/MeshParts.h"
#include "content/models/TileAgentMeshes.h"
#include "content/models/TileMeshes.h"
#include "content/models/WaterPieceCurve.h"
#include "engine/render/MeshBuilder.h"
#include "foundation/HexLayout.h"

namespace tuko::models {

namespace {

namespace MB = engine::MeshBuilder;

constexpr int CurveSegments = 24;
// Bridges: the second waterway arches over the first, the third over everything.
constexpr float BridgeHill = 0.85f;
// A hill is the height of the curve's middle control point, not of the finished arch. Both ends
// stay at height 0, so the top reaches half of it: 0.425 for BridgeHill and 0.575 here.
constexpr float HighBridgeHill = 1.15f;

// The same curve the water piece builds at run time, at unit scale.
QuadraticBezierCurve CurveOf(const WaterPieceRecipe& recipe)
{
    return WaterPieceCurve(recipe.startDirection, recipe.targetDirection, recipe.offset, recipe.hillHeight, recipe.angle, 1.0f);
}

// Drops the height and keeps x and z, because a Carve's centre line is a ground plan; z ends up in
// the y of each vec2.
std::vector<glm::vec2> Flat(const std::vector<glm::vec3>& points)
{
    std::vector<glm::vec2> flat;
    for (const glm::vec3& p : points) {
        flat.emplace_back(p.x, p.z);
    }
    return flat;
}

// Start is fixed at side 0, so the target alone picks the shape: 3 is straight across, 4 a curve,
// 5 a turn to the neighbouring side. Waterways count from 1 and pathIndex from 0. Offset and angle
// keep their defaults of 0.
WaterPieceRecipe Piece(int waterway, int target, float hill = 0.0f)
{
    WaterPieceRecipe recipe;
    recipe.noPath = false;
    recipe.pathIndex = waterway - 1;
    recipe.startDirection = 0;
    recipe.targetDirection = target;
    recipe.hillHeight = hill;
    return recipe;
}

// End pieces open on side 0: the water piece runs in from side 0 to the pool and back, so the
// creature that starts there swims out and the one that arrives turns in the pool.
WaterPieceRecipe EndPiece(int waterway)
{
    WaterPieceRecipe recipe = Piece(waterway, 0);
    // With angle 0 the control point falls on the tile's centre, whichever corner the direction
    // would select. Both ends lie at the middle of side 0, so the curve heads straight inward and
    // turns back halfway to the centre, at about z = 0.43, which is inside the pool.
    recipe.angle = 0.0f;
    return recipe;
}

// Every theme's models are built at start and kept, most of them never drawn in a session:
// no spare room in their arrays, and their attributes packed until they are.
std::shared_ptr<engine::Mesh> Share(engine::Mesh mesh)
{
    // Only drawn from here on (picking uses hit shapes, not meshes): no CPU copy once uploaded.
    mesh.releaseAfterUpload = true;
    mesh.PackAttributes();  // first, so Compact does not copy the arrays it drops
    mesh.Compact();
    return std::make_shared<engine::Mesh>(std::move(mesh));
}

// In x and z, so .y here is the model's z. Side 0 is +z, which puts the pool nearer the side its
// channel opens on.
constexpr glm::vec2 PoolCentre{0.0f, 0.3f};

ModelRecipe GroundTile(const ThemeLook& look, const std::string& name, int lookOffset)
{
    ModelRecipe recipe;
    recipe.name = name;
    GroundStyle style;
    // The offset doubles as the look number: 0 is plain, 1 locked, 2 to 4 the alternative looks.
    style.locked = lookOffset == 1;
    style.look = lookOffset;
    recipe.body = Share(GroundMesh(look.palette, style, {}));
    // Locked ground gets no ring version, so its ringBody stays null and users of the recipe have
    // to allow for that. The ring mesh reuses the style just built, with only the ring flag added.
    if (!style.locked) {
        style.ring = true;
        recipe.ringBody = Share(GroundMesh(look.palette, style, {}));
    }
    return recipe;
}

ModelRecipe CutChannelTile(const ThemeLook& look, const std::string& name, int lookOffset, int target)
{
    ModelRecipe recipe;
    recipe.name = name;
    recipe.waterway = 1;
    recipe.path = Piece(1, target);
    const QuadraticBezierCurve curve = CurveOf(recipe.path);
    GroundStyle style;
    style.locked = lookOffset == 1;
    style.look = lookOffset;
    Carve carve;
    // The groove follows the untrimmed curve out to the cell's edge, beyond the slightly smaller
    // tile, so it cuts right through the rim. The water below is trimmed to the tile, or it would
    // stick out past the ground.
    carve.line = Flat(SampleCurve(curve, CurveSegments, false));
    recipe.body = Share(GroundMesh(look.palette, style, {carve}));
    recipe.water = Share(WaterStrip(SampleCurve(curve, CurveSegments, true), 2.0f * ChannelHalfWidth + 0.02f, CutWaterY,
                                  WaterwayColor(1)));
    return recipe;
}

// A spring (start) or a pond (end) at the pool, joined to side 0.
ModelRecipe EndTile(const ThemeLook& look, const std::string& name, int waterway, bool start)
{
    ModelRecipe recipe;
    recipe.name = name;
    recipe.waterway = waterway;
    recipe.path = EndPiece(waterway);
    recipe.effect = start ? ModelEffect::Particles : ModelEffect::ColorPulse;
    // A pond is wider than a spring. The radius also sets the basin, the start of the trimmed
    // channel and where the rocks or reeds stand, so changing it moves them together.
    const float poolRadius = start ? 0.3f : 0.38f;
    const std::vector<glm::vec3> channel = {{PoolCentre.x, 0.0f, PoolCentre.y}, {0.0f, 0.0f, HexLayout::Apothem}};
    // Starts half a radius out from the pool's centre, so the strip overlaps the disc and leaves
    // no gap: for a spring that is z = 0.45, with the pool's edge at 0.6. It stops a hair inside
    // the tile's edge.
    std::vector<glm::vec3> channelTrimmed = {{0.0f, 0.0f, PoolCentre.y + poolRadius * 0.5f}, {0.0f, 0.0f, TileApothem * 0.999f}};

    MeshParts body;
    MeshParts water;
    if (waterway == 1) {
        Carve pool;
        pool.line = {PoolCentre};
        pool.bedHalfWidth = poolRadius;
        pool.bankHalfWidth = poolRadius + 0.08f;
        Carve run;
        run.line = Flat(channel);
        body.Add(GroundMesh(look.palette, {}, {pool, run}));
        water.Add(WaterDisc(PoolCentre, poolRadius + 0.01f, CutWaterY, WaterwayColor(1)));
        water.Add(WaterStrip(channelTrimmed, 2.0f * ChannelHalfWidth + 0.02f, CutWaterY, WaterwayColor(1)));
    } else {
        body.Add(GroundMesh(look.palette, {}, {}));
        // A raised basin in the channel's own build, so the end art matches its waterway.
        const bool wood = waterway == 3;
        const glm::vec4 rim = wood ? look.palette.trunk * glm::vec4(1.15f, 1.1f, 1.05f, 1.0f) : Rgb(0xf1ede4);
        // The profile is radius and height pairs, from the outer foot over a lip 0.09 high and
        // down to 0.01 at the pool's radius. The water disc lies at 0.03, between the two, so the
        // lip stands above it.
        body.Add(MB::Lathe({{poolRadius + 0.07f, 0.0f}, {poolRadius + 0.06f, 0.08f}, {poolRadius + 0.01f, 0.09f},
                            {poolRadius, 0.01f}},
                           wood ? 8 : 12, rim, wood),
                 At({PoolCentre.x, 0.0f, PoolCentre.y}));
        body.Add(RaisedChannel(channelTrimmed, waterway, look.palette, false));
        // Lifted 0.01 above the strip, because the two overlap near the pool and would flicker if
        // they shared a plane.
        water.Add(WaterDisc(PoolCentre, poolRadius, RaisedWaterY + 0.01f, WaterwayColor(waterway)));
        water.Add(WaterStrip(channelTrimmed, 2.0f * ChannelHalfWidth, RaisedWaterY, WaterwayColor(waterway)));
    }
    if (start) {
        // The spring: rocks around a bubbling source.
        body.Add(RockCluster(look.palette, 6, poolRadius + 0.08f, 17u + static_cast<unsigned>(waterway)),
                 At({PoolCentre.x, 0.0f, PoolCentre.y}, 30.0f, glm::vec3(1.0f, 1.6f, 1.0f)));
        // A stone the water bubbles up from, with a little fountain on top.
        body.Add(MB::Icosphere(0.1f, 1, look.palette.rock, true), At({PoolCentre.x - 0.02f, -0.02f, PoolCentre.y - 0.02f}, 0.0f, {1.2f, 0.9f, 1.0f}));
        // Part of the water mesh, not the body, so the fountain is drawn with the water's surface.
        water.Add(MB::Lathe({{0.09f, 0.0f}, {0.05f, 0.14f}, {0.02f, 0.22f}, {0.0f, 0.24f}}, 8, WaterwayGlowColor(waterway), false),
                  At({PoolCentre.x, 0.06f, PoolCentre.y}));
    } else {
        // The pond: reeds at the rim, lily pads on the water.
        body.Add(Reeds(look.palette), At({PoolCentre.x - poolRadius - 0.04f, 0.0f, PoolCentre.y - 0.08f}, 0.0f, glm::vec3(1.6f)));
        body.Add(Reeds(look.palette), At({PoolCentre.x + poolRadius * 0.85f, 0.0f, PoolCentre.y - 0.25f}, 80.0f, glm::vec3(1.3f)));
        water.Add(LilyPads(look.palette),
                  At({PoolCentre.x + 0.06f, (waterway == 1 ? CutWaterY : RaisedWaterY) + 0.005f, PoolCentre.y - 0.08f}, 0.0f,
                     glm::vec3(1.6f, 1.0f, 1.6f)));
    }
    recipe.body = Share(body.Build());
    recipe.water = Share(water.Build());
    return recipe;
}

ModelRecipe RaisedPath(const ThemeLook& look, const std::string& name, int waterway, int target, float hill)
{
    ModelRecipe recipe;
    recipe.name = name;
    recipe.waterway = waterway;
    recipe.path = Piece(waterway, target, hill);
    const QuadraticBezierCurve curve = CurveOf(recipe.path);
    const std::vector<glm::vec3> points = SampleCurve(curve, CurveSegments, true);
    // The body is only the channel, with no ground block under it. Channel and water take the same
    // points, so the water rises with the arch; any hill above 0 also brings pillars.
    recipe.body = Share(RaisedChannel(points, waterway, look.palette, hill > 0.0f));
    recipe.water = Share(WaterStrip(points, 2.0f * ChannelHalfWidth, RaisedWaterY, WaterwayColor(waterway)));
    return recipe;
}

std::shared_ptr<engine::Material> LitMaterial(const std::string& name, glm::vec4 color = glm::vec4(1.0f))
{
    return std::make_shared<engine::Material>(name, engine::ShaderKind::Lit, color);
}

}  // namespace

ThemeMaterials MakeThemeMaterials(const ThemeLook& look)
{
    ThemeMaterials materials;
    materials.lit = LitMaterial("Models_" + look.id);
    // Slot w belongs to waterway w + 1, in the arrays as in the names. The look's id in each name
    // tells the themes' materials apart.
    for (int w = 0; w < 3; ++w) {
        auto water = LitMaterial("Waterway" + std::to_string(w + 1) + "_" + look.id);
        water->receiveShadows = true;
        materials.water[static_cast<std::size_t>(w)] = water;
        // Bright enough to catch the eye on a tile a finger wide: lit from within, paler at its peak.
        auto glow = std::make_shared<engine::Material>("WaterwayGlow" + std::to_string(w + 1) + "_" + look.id,
                                                       engine::ShaderKind::Unlit, glm::vec4(1.5f, 1.5f, 1.5f, 1.0f));
        glow->SetColor(engine::ShaderIds::Emission, glm::vec4(0.22f, 0.22f, 0.2f, 0.0f));
        materials.glow[static_cast<std::size_t>(w)] = glow;
    }
    materials.sea = MakeSeaMaterial(look);
    return materials;
}

// The look is copied, since the cached builders need its palette long after construction.
ThemeModelSet::ThemeModelSet(const ThemeLook& look, ThemeMaterials materials) : _look(look), _materials(std::move(materials))
{
    static const char* Looks[5] = {"", "_Locked", "_Variant1", "_Variant2", "_Variant3"};
    for (int o = 0; o < 5; ++o) {
        // Five looks per shape, in blocks starting at 0, 5, 10 and 15: the first variant of the
        // curve is 10 + 2 = 12. The order has to match TileVariant, which indexes this table.
        _tiles[static_cast<std::size_t>(o)] = GroundTile(look, std::string("Empty") + Looks[o], o);
        _tiles[static_cast<std::size_t>(5 + o)] = CutChannelTile(look, std::string("Path1_Straight") + Looks[o], o, 3);
        _tiles[static_cast<std::size_t>(10 + o)] = CutChannelTile(look, std::string("Path1_Curve") + Looks[o], o, 4);
        _tiles[static_cast<std::size_t>(15 + o)] = CutChannelTile(look, std::string("Path1_Turn") + Looks[o], o, 5);
    }
    _tiles[20] = EndTile(look, "Path1_Start", 1, true);
    _tiles[21] = EndTile(look, "Path1_End", 1, false);
    _tiles[22] = EndTile(look, "Path2_Start", 2, true);
    _tiles[23] = EndTile(look, "Path2_End", 2, false);
    _tiles[24] = EndTile(look, "Path3_Start", 3, true);
    _tiles[25] = EndTile(look, "Path3_End", 3, false);
    // One plain prism serves all 26 tiles, so carved grooves and pool art leave no mark in the
    // shadow map. Paths keep a null shadow and cast their own body.
    const std::shared_ptr<engine::Mesh> groundShadow = Share(GroundShadowMesh());
    for (ModelRecipe& tile : _tiles) {
        tile.shadow = groundShadow;
    }

    // The order has to match TilePathVariant. Entries 1 to 3 differ only in name, as do 5 to 7:
    // what a bridge crosses does not change its shape.
    _paths[0] = RaisedPath(look, "Path2_Straight", 2, 3, 0.0f);
    _paths[1] = RaisedPath(look, "Path2_StraightOverLeftStraight", 2, 3, BridgeHill);
    _paths[2] = RaisedPath(look, "Path2_StraightOverRightStraight", 2, 3, BridgeHill);
    _paths[3] = RaisedPath(look, "Path2_StraightOverCurved", 2, 3, BridgeHill);
    _paths[4] = RaisedPath(look, "Path2_Curve", 2, 4, 0.0f);
    _paths[5] = RaisedPath(look, "Path2_CurveOverStraight", 2, 4, BridgeHill);
    _paths[6] = RaisedPath(look, "Path2_CurveLeftOverCurved", 2, 4, BridgeHill);
    _paths[7] = RaisedPath(look, "Path2_CurveRightOverCurved", 2, 4, BridgeHill);
    _paths[8] = RaisedPath(look, "Path2_Turn", 2, 5, 0.0f);
    _paths[9] = RaisedPath(look, "Path3_Straight", 3, 3, 0.0f);
    _paths[10] = RaisedPath(look, "Path3_StraightHill", 3, 3, HighBridgeHill);
    _paths[11] = RaisedPath(look, "Path3_Curve", 3, 4, 0.0f);
    _paths[12] = RaisedPath(look, "Path3_CurveHill", 3, 4, HighBridgeHill);
    _paths[13] = RaisedPath(look, "Path3_Turn", 3, 5, 0.0f);
}

std::shared_ptr<engine::Mesh> ThemeModelSet::Decoration(const std::string& model, int size) const
{
    // Held through the build, so two threads asking for the same mesh never build it twice, though
    // a slow build also holds up requests to the other caches. The mutex is not recursive: nothing
    // called under it may ask this set for a mesh.
    std::lock_guard lock(_cacheLock);
    auto& slot = _decorations[{model, size}];
    // A new key starts as a null slot. If the build throws, it stays null and the next call tries
    // again.
    if (!slot) {
        slot = Share(DecorationMesh(model, size, _look.palette));
    }
    return slot;
}

std::shared_ptr<engine::Mesh> ThemeModelSet::WorldObject(const std::string& model) const
{
    std::lock_guard lock(_cacheLock);
    auto& slot = _objects[model];
    if (!slot) {
        slot = Share(WorldObjectMesh(model, _look.palette));
    }
    return slot;
}

std::shared_ptr<engine::Mesh> ThemeModelSet::Creature(const std::string& model) const
{
    std::lock_guard lock(_cacheLock);
    auto& slot = _creatures[model];
    if (!slot) {
        slot = Share(CreatureMesh(model, _look.palette));
    }
    return slot;
}

// Waterways 1 to 3 use slots 0 to 2, so the fish of waterway 2 sits in slot 1.
std::shared_ptr<engine::Mesh> ThemeModelSet::WaterwayCreature(int waterway) const
{
    std::lock_guard lock(_cacheLock);
    auto& slot = _waterwayCreatures[static_cast<std::size_t>(std::clamp(waterway, 1, 3) - 1)];
    if (!slot) {
        slot = Share(WaterwayCreatureMesh(waterway, _look.palette));
    }
    return slot;
}

}  // namespace tuko::models
