/*
 * Turns a hub layout, the art and the settings into scene nodes: BuildLevelHub for one world's
 * levels, BuildWorldHub for the overview of worlds. Both make the tiles first, then the paths that
 * join them, then number the pieces for the staggered show, and add the hub component last, when
 * its lists are complete. Layouts name path ends by tile index, so the tile list must match the
 * layout entry for entry. Components are given addresses of the art's tile settings, the hub
 * settings and the world records, so these must stay in place as long as the hub does.
 */
#include "progression/hubs/HubBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/HexLayout.h"
#include "progression/WorldCatalogue.h"
#include "progression/hubs/HubReward.h"
#include "progression/hubs/HubTilePath.h"
#include "progression/hubs/LevelHub.h"
#include "progression/hubs/LevelTile.h"
#include "progression/hubs/TransferTile.h"
#include "progression/hubs/WorldHub.h"
#include "progression/hubs/WorldTile.h"
#include "puzzle/LevelData.h"

namespace tuko {
namespace {

using engine::MeshRenderer;
using engine::Node;

constexpr int HubLayer = static_cast<int>(engine::LayerId::Hub);

// Adds a mesh as a child node at a position local to the parent. An art slot without a mesh gives
// no node and a null result, which callers pass on to the components as it is.
MeshRenderer* AddPart(Node& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh,
                      const std::shared_ptr<engine::Material>& material, glm::vec3 position = glm::vec3(0.0f))
{
    if (!mesh) {
        return nullptr;
    }
    Node& node = parent.GetScene().CreateNode(name, &parent);
    node.SetLocalPosition(position);
    // Copied at this moment, so the parent's layer must be set before its parts are added.
    node.SetLayer(parent.Layer());
    return &node.Add<MeshRenderer>(mesh, material);
}

// A tile's node with its body and collider; the caller adds its parts and then its component.
Node& TileNode(Node& parent, const char* name, glm::vec3 position, float radius, float height, const std::shared_ptr<engine::Mesh>& body,
               const std::shared_ptr<engine::Material>& material, engine::Collider*& collider)
{
    Node& node = parent.GetScene().CreateNode(name, &parent);
    node.SetLayer(HubLayer);
    node.SetLocalPosition(position);
    AddPart(node, "Body", body, material);
    collider = &node.Add<engine::HexPrismCollider>(radius, height);
    // The prism is placed by its middle: a 0.5 high tile has its centre at 0.25 and so covers 0 to
    // 0.5. Parts placed at y = height therefore sit on its top.
    collider->SetCenter({0.0f, height * 0.5f, 0.0f});
    return node;
}

Node& TileNode(Node& parent, const char* name, glm::vec3 position, const HubArt& art, const std::shared_ptr<engine::Mesh>& body,
               const std::shared_ptr<engine::Material>& material, engine::Collider*& collider)
{
    return TileNode(parent, name, position, art.tileRadius, art.tileHeight, body, material, collider);
}

// Staggered shows run from the left of the island to the right.
void OrderLeftToRight(std::vector<Transitionable*>& children)
{
    // Sorts a copy, so the caller's list keeps the order in which it was built and only the order
    // numbers change.
    std::vector<Transitionable*> sorted = children;
    // All children hang from the same root, so their local x values can be compared. Equal x keeps
    // build order, which puts a tile ahead of a path at the same x.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Transitionable* a, const Transitionable* b) {
        return a->GetNode().LocalPosition().x < b->GetNode().LocalPosition().x;
    });
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        sorted[i]->showOrder = static_cast<std::int32_t>(i);
        sorted[i]->hideOrder = static_cast<std::int32_t>(i);
    }
}

// A path's ends stop at the rim, radius from the tiles' centres, drawn at height lift.
HubTilePath& AddPath(Node& parent, HubTile& from, HubTile& to, const HubArt& art, const std::shared_ptr<engine::Material>& material,
                     float rim, float lift)
{
    // Where the tiles stand once shown (they wait below the sea until then).
    const glm::vec3 a = from.InitialPosition();
    const glm::vec3 b = to.InitialPosition();
    Node& node = parent.GetScene().CreateNode("Path " + from.GetNode().Name() + " - " + to.GetNode().Name(), &parent);
    node.SetLayer(HubLayer);
    const glm::vec3 up(0.0f, lift, 0.0f);
    node.SetLocalPosition((a + b) * 0.5f + up);
    // Flat on the ground, from rim to rim rather than across the tiles' tops.
    const glm::vec3 half = (b - a) * 0.5f;
    const float length = glm::length(half);
    // Centres 2.4 apart give a half of 1.2, and a rim of 0.8 leaves the ends 0.4 either side of
    // the middle. When the tiles are closer than two rims, min stops the ends at the middle
    // instead of letting them cross; equal centres give a zero trim, which avoids dividing by
    // zero.
    const glm::vec3 trim = length > 0.0f ? half / length * std::min(rim, length) : glm::vec3(0.0f);
    // a and b are in the parent's space while the mesh needs the node's own, so the points go
    // through world space and back.
    const std::vector<glm::vec3> ends{node.InverseTransformPoint(parent.TransformPoint(a + up + trim)),
                                      node.InverseTransformPoint(parent.TransformPoint(b + up - trim))};
    auto& line = node.Add<MeshRenderer>(std::make_shared<engine::Mesh>(engine::MeshBuilder::Ribbon(ends, art.pathWidth)), material);
    line.castShadows = false;
    return node.AddWith<HubTilePath>([&line](HubTilePath& path) { path.lineRenderer = &line; }, &art.tileShow, &from, &to);
}

// Plain tiles and islands both end here, so they are wired alike. The world may be null, and so
// may a part whose mesh the art lacks.
WorldTile& AddWorldTile(Node& node, const WorldRecord* world, engine::Collider* collider, MeshRenderer* marker, MeshRenderer* lock,
                        MeshRenderer* flag, const HubArt& art)
{
    return node.AddWith<WorldTile>(
        [&](WorldTile& t) {
            t.meshCollider = collider;
            t.marker = marker;
            t.lockIcon = lock;
            t.completedFlag = flag;
            t.levelHub = world;
        },
        &art.tileShow, &art.tileSettings);
}

}  // namespace

glm::vec3 HubCellPosition(HexCoordinates cell, const HubArt& art)
{
    return HexLayout::World(cell, art.tileSpacing);
}

// The scenery mesh and material are not set here; while they are null BuildLevelHub uses the
// art's. The hub keeps the address of its settings, so the result must be stored, not passed as a
// temporary.
LevelHubSettings MakeLevelHubSettings(const HubArt& art, const ThemeData* theme)
{
    LevelHubSettings s;
    s.theme = theme;
    s.highlightTemplate = art.highlightTemplate;
    s.tileCompletedMaterial = art.tileCompletedMaterial;
    s.tileLockedMaterial = art.tileLockedMaterial;
    s.tileUnlockedMaterial = art.tileUnlockedMaterial;
    s.difficultyMaterials = {art.difficultyMarkMaterial};
    s.difficultyCompletedMaterial = art.difficultyCompletedMaterial;
    s.pathCompletedMaterial = art.pathCompletedMaterial;
    s.pathLockedMaterial = art.pathLockedMaterial;
    s.pathUnlockedMaterial = art.pathUnlockedMaterial;
    return s;
}

// The islands are not filled in here; with none, BuildWorldHub makes a plain tile for each world.
WorldHubSettings MakeWorldHubSettings(const HubArt& art)
{
    WorldHubSettings s;
    s.highlightTemplate = art.worldHighlightTemplate ? art.worldHighlightTemplate : art.highlightTemplate;
    s.tileCompletedMaterial = art.tileCompletedMaterial;
    s.tileLockedMaterial = art.tileLockedMaterial;
    s.tileUnlockedMaterial = art.tileUnlockedMaterial;
    s.pathCompletedMaterial = art.pathCompletedMaterial;
    s.pathLockedMaterial = art.pathLockedMaterial;
    s.pathUnlockedMaterial = art.pathUnlockedMaterial;
    return s;
}

// Tiles are made before the reward and the paths, because the reward is placed by the exit and a
// path needs both of its tiles. The layout is only read during the call, though the tiles keep the
// level pointers in it.
LevelHub& BuildLevelHub(Node& parent, const WorldRecord& world, const LevelHubLayout& layout, const HubArt& art,
                        const LevelHubSettings& settings)
{
    engine::Scene& scene = parent.GetScene();
    Node& root = scene.CreateNode("Level Hub " + world.Name, &parent);
    root.SetLayer(HubLayer);
    // The first child holds what leaves with the hub (characters jump off into it).
    Node& ground = scene.CreateNode("Ground", &root);
    // The Ground node exists even without an island mesh, so the root's first child does not
    // depend on the art.
    if (art.islandMesh) {
        AddPart(ground, "Island", art.islandMesh, art.islandMaterial);
    }
    std::vector<Transitionable*> children;
    const float top = art.tileHeight;

    std::vector<LevelTile*> levelTiles;
    // One tile for each entry, even with a null level (named Level 0): skipping one would shift
    // the indices that the paths use.
    for (std::size_t i = 0; i < layout.levels.size(); ++i) {
        // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
        const auto* const level = layout.levels[i].first;
        const auto cell = layout.levels[i].second;
        engine::Collider* collider = nullptr;
        Node& node = TileNode(root, ("Level " + std::to_string(level ? level->Id() : 0)).c_str(), HubCellPosition(cell, art), art,
                              art.tileMesh, art.tileMaterial, collider);
        MeshRenderer* marker = AddPart(node, "Marker", art.markerMesh, art.tileLockedMaterial, {0.0f, top, 0.0f});
        std::array<MeshRenderer*, LevelTile::DifficultyMarkCount> marks{};
        // The 2.5 centres a row of six. At a radius of 0.92 the step is 0.193, so marks 0 and 5
        // stand at -0.483 and 0.483. Another DifficultyMarkCount needs another middle value.
        for (int m = 0; m < LevelTile::DifficultyMarkCount; ++m) {
            // A row of small studs along the tile's front edge, easiest on the left.
            const float x = (static_cast<float>(m) - 2.5f) * art.tileRadius * 0.21f;
            marks[m] = AddPart(node, "Difficulty", art.difficultyMarkMesh, art.difficultyMarkMaterial, {x, top, -art.tileRadius * 0.6f});
        }
        // Raised by 0.06, the thickness of the plain marker, to stand on it rather than in it.
        MeshRenderer* lock = AddPart(node, "Lock", art.lockMesh, art.lockMaterial, {0.0f, top + 0.06f, 0.05f});
        MeshRenderer* flag = AddPart(node, "Flag", art.flagMesh, art.flagMaterial, {art.tileRadius * 0.25f, top, art.tileRadius * 0.25f});
        auto& tile = node.AddWith<LevelTile>(
            [&](LevelTile& t) {
                t.meshCollider = collider;
                t.marker = marker;
                t.difficultyIndicators = marks;
                t.lockIcon = lock;
                t.completedFlag = flag;
                t.levelData = level;
            },
            &art.tileShow, &art.tileSettings);
        levelTiles.push_back(&tile);
        children.push_back(&tile);
    }

    // Entry and exit differ only by the jetty. The tile joins children here but not levelTiles, so
    // path indices still count levels alone.
    auto transfer = [&](const char* name, HexCoordinates cell, bool isEntry) -> TransferTile& {
        engine::Collider* collider = nullptr;
        Node& node = TileNode(root, name, HubCellPosition(cell, art), art, art.tileMesh, art.tileMaterial, collider);
        MeshRenderer* marker = AddPart(node, "Marker", art.markerMesh, art.tileLockedMaterial, {0.0f, top, 0.0f});
        if (isEntry) {
            AddPart(node, "Jetty", art.entryMesh, art.entryMaterial, {-art.tileRadius * 0.9f, top * 0.6f, 0.0f});
        }
        auto& tile = node.AddWith<TransferTile>(
            [&](TransferTile& t) {
                t.meshCollider = collider;
                t.marker = marker;
            },
            &art.tileShow, &art.tileSettings);
        children.push_back(&tile);
        return tile;
    };
    TransferTile& entry = transfer("Entry", layout.entry, true);
    TransferTile& exit = transfer("Exit", layout.exit, false);

    for (const HexCoordinates& cell : layout.scenery) {
        engine::Collider* collider = nullptr;
        Node& node = TileNode(root, "Scenery", HubCellPosition(cell, art), art, settings.sceneryMesh ? settings.sceneryMesh : art.sceneryMesh,
                              settings.sceneryMaterial ? settings.sceneryMaterial : art.sceneryMaterial, collider);
        children.push_back(&node.AddWith<HubTile>([&](HubTile& t) { t.meshCollider = collider; }, &art.tileShow, &art.tileSettings));
    }

    // The world's item waits on the exit, under clouds while the world is locked.
    Node& rewardNode = scene.CreateNode("World Item", &root);
    rewardNode.SetLayer(HubLayer);
    // High over the exit, clear of whoever stands on it.
    rewardNode.SetLocalPosition(exit.InitialPosition() + glm::vec3(0.0f, top + art.rewardHeight, 0.0f));
    // Must be called Body, the name the float clip animates. The clip moves this child, so the
    // item's own node keeps its height and is free for the show movement.
    MeshRenderer* rewardBody = AddPart(rewardNode, "Body", art.rewardMesh, art.rewardMaterial);
    Node* clouds = nullptr;
    if (art.cloudMesh) {
        clouds = &scene.CreateNode("Clouds", &rewardNode);
        AddPart(*clouds, "Cloud", art.cloudMesh, art.cloudMaterial, {0.0f, 0.5f, 0.0f});
    }
    engine::ClipPlayer* rewardFloat = nullptr;
    // The player holds a bare pointer to the clip, so the art must keep it alive; with no clip or
    // no mesh there is no player and HubReward gets null.
    if (art.rewardFloat && rewardBody) {
        rewardFloat = &rewardNode.Add<engine::ClipPlayer>(std::vector<const engine::AnimationClip*>{art.rewardFloat.get()});
    }
    auto& reward = rewardNode.AddWith<HubReward>(
        [&](HubReward& r) {
            r.hub = &world;
            r.anim = rewardFloat;
            r.mainRenderer = rewardBody;
            r.grayscaleMaterial = art.rewardGrayscaleMaterial;
            r.cloudsHolder = clouds;
        },
        &art.tileShow);
    children.push_back(&reward);

    // Turns a layout index into a tile. EntryEnd and ExitEnd are tested before the range check; an
    // index outside the list, such as 5 with 5 levels, gives null and its path is left out.
    auto end = [&](int index) -> HubTile* {
        if (index == LevelHubLayout::EntryEnd) {
            return &entry;
        }
        if (index == LevelHubLayout::ExitEnd) {
            return &exit;
        }
        return index >= 0 && static_cast<std::size_t>(index) < levelTiles.size() ? levelTiles[static_cast<std::size_t>(index)] : nullptr;
    };
    std::vector<HubTilePath*> paths;
    for (const auto& [from, to] : layout.paths) {
        HubTile* a = end(from);
        HubTile* b = end(to);
        if (a && b) {
            paths.push_back(&AddPath(root, *a, *b, art, settings.pathLockedMaterial, art.tileRadius * 0.87f, art.tileHeight + 0.03f));
            children.push_back(paths.back());
        }
    }
    OrderLeftToRight(children);

    return root.AddWith<LevelHub>([&](LevelHub& hub) {
        hub.world = &world;
        hub.settings = &settings;
        hub.enterTile = &entry;
        hub.exitTile = &exit;
        hub.levelTiles = levelTiles;
        hub.paths = paths;
        hub.reward = &rewardNode;
        hub.transitionables = children;
    });
}

WorldHub& BuildWorldHub(Node& parent, const WorldHubLayout& layout, const HubArt& art, const WorldHubSettings& settings)
{
    engine::Scene& scene = parent.GetScene();
    Node& root = scene.CreateNode("World Hub", &parent);
    root.SetLayer(HubLayer);
    std::vector<Transitionable*> children;
    std::vector<WorldTile*> tiles;
    for (const auto& entry : layout.worlds) {
        const auto* const world = entry.first;
        const auto cell = entry.second;
        const std::string name = "World " + std::to_string(world ? world->Id : 0);
        engine::Collider* collider = nullptr;
        // A null world is sent to end(), so it takes the plain branch without its Id being read.
        const auto island = world ? settings.islands.find(world->Id) : settings.islands.end();
        if (island == settings.islands.end() || !island->second) {
            // A plain tile: the state on its top.
            const float top = art.tileHeight;
            Node& node = TileNode(root, name.c_str(), HubCellPosition(cell, art), art, art.tileMesh, art.tileMaterial, collider);
            MeshRenderer* marker = AddPart(node, "Marker", art.markerMesh, art.tileLockedMaterial, {0.0f, top, 0.0f});
            MeshRenderer* lock = AddPart(node, "Lock", art.lockMesh, art.lockMaterial, {0.0f, top + 0.06f, 0.0f});
            MeshRenderer* flag = AddPart(node, "Flag", art.flagMesh, art.flagMaterial, {art.tileRadius * 0.3f, top, art.tileRadius * 0.2f});
            tiles.push_back(&AddWorldTile(node, world, collider, marker, lock, flag, art));
            children.push_back(tiles.back());
            // Both branches add exactly one tile, which keeps tiles in step with layout.worlds for
            // the path indices below.
            continue;
        }
        // The world's island in miniature: its state in the shallows around it, and a padlock or
        // a flag on its middle, big enough to read from across the hub.
        const float top = art.worldIslandHeight;
        Node& node = TileNode(root, name.c_str(), HubCellPosition(cell, art), art.worldIslandRadius, top, island->second,
                              settings.islandMaterial, collider);
        // The shoal lies at the island's foot and reaches past it, so the state colour shows as a
        // ring: 1.80 against 1.7 in the plain art.
        MeshRenderer* marker = AddPart(node, "Marker", art.shoalMesh, art.tileLockedMaterial, {0.0f, 0.0f, 0.0f});
        MeshRenderer* lock = AddPart(node, "Lock", art.lockMesh, art.lockMaterial, {0.0f, top + 0.02f, 0.0f});
        MeshRenderer* flag = AddPart(node, "Flag", art.flagMesh, art.flagMaterial, {0.0f, top, 0.0f});
        // Either may be null when its mesh is absent. The scale works from the mark's own origin,
        // so the padlock's foot stays at its height.
        for (MeshRenderer* mark : {lock, flag}) {
            if (mark) {
                mark->GetNode().SetLocalScale(glm::vec3(1.6f));
            }
        }
        tiles.push_back(&AddWorldTile(node, world, collider, marker, lock, flag, art));
        children.push_back(tiles.back());
    }
    std::vector<HubTilePath*> paths;
    for (const auto& [from, to] : layout.paths) {
        // The sign is tested before the cast, as a negative index would turn into a huge unsigned
        // one.
        if (from >= 0 && to >= 0 && static_cast<std::size_t>(from) < tiles.size() && static_cast<std::size_t>(to) < tiles.size()) {
            // Across the water between islands, from shallows to shallows.
            const float rim = settings.islands.empty() ? art.tileRadius * 0.87f : art.worldIslandRadius;
            // With islands the ribbon lies low, at 0.09, just over the plain shoal's 0.06; the map
            // being empty or not decides this for the whole hub, not tile by tile.
            const float lift = settings.islands.empty() ? art.tileHeight + 0.03f : 0.09f;
            paths.push_back(&AddPath(root, *tiles[static_cast<std::size_t>(from)], *tiles[static_cast<std::size_t>(to)], art,
                                     settings.pathLockedMaterial, rim, lift));
            children.push_back(paths.back());
        }
    }
    OrderLeftToRight(children);
    return root.AddWith<WorldHub>([&](WorldHub& hub) {
        hub.settings = &settings;
        hub.worldTiles = tiles;
        hub.paths = paths;
        hub.transitionables = children;
    });
}

}  // namespace tuko
