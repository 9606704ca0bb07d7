// The tiles sandbox: every tile and path model of one theme in a grid, each with its water
// curve drawn over it, and a row of tiles dressed with the theme's decorations of every size.
// "tiles" shows the theme named by $TUKO_THEME (default "B"); "tiles-A" .. "tiles-F" pick one.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/ThemeLibrary.h"
#include "board/TilePathVariant.h"
#include "board/TileVariant.h"
#include "content/data/CatalogueLoader.h"
#include "content/themes/ThemeLook.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/themes/WorldStaticObject.h"
#include "sandbox/DemoScene.h"
#include "sandbox/Sandbox.h"

namespace {

using namespace tuko;
using namespace tuko::engine;

// Keeps the catalogue and the theme templates alive as long as the scene.
struct SandboxContent : Component {
    // Declared before the library, which is built from it. Members are destroyed in reverse order,
    // so the library always goes first.
    std::unique_ptr<GameCatalogue> catalogue;
    std::unique_ptr<ThemeLibrary> library;
};

constexpr float Spacing = 2.05f;
constexpr int Columns = 7;

// Centres the grid on the origin and maps row 0 to the largest z. For 8 rows, column 0 gives x =
// -6.15, column 3 gives 0, row 0 gives z = 7.175 and row 7 gives -7.175. The row is not clamped:
// the reward objects use row 8, one step past the grid at z = -9.225.
glm::vec3 Cell(int column, int row, int rows)
{
    return {(static_cast<float>(column) - (Columns - 1) * 0.5f) * Spacing, 0.0f,
            (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * Spacing};
}

// The water piece's curve as a thin tube: white for its first half, coral for the second, so
// the direction shows too.
void DrawCurve(Scene& scene, Node& parent, const GameTilePath& path, const std::shared_ptr<Material>& material)
{
    if (!path.Curve()) {
        return;
    }
    for (int half = 0; half < 2; ++half) {
        std::vector<glm::vec3> points;
        for (int i = 0; i <= 12; ++i) {
            // Half 0 covers t from 0 to 0.5 and half 1 from 0.5 to 1, so both tubes contain the
            // midpoint and meet without a gap. For example, half 1 with i = 6 samples t = 0.75.
            const float t = (static_cast<float>(half) + static_cast<float>(i) / 12.0f) * 0.5f;
            // The lift keeps the tube from lying inside the path's own surface.
            points.push_back(path.Evaluate(t) + glm::vec3(0.0f, 0.06f, 0.0f));
        }
        const glm::vec4 color = half == 0 ? glm::vec4(1.0f) : glm::vec4(1.0f, 0.45f, 0.38f, 1.0f);
        // The colour is given to the mesh as a whole, which is why each half needs a mesh of its
        // own while all curves can share one material.
        auto mesh = std::make_shared<Mesh>(MeshBuilder::Tube(points, 0.022f, 5, color, true));
        scene.CreateNode("Curve", &parent).Add<MeshRenderer>(mesh, material).castShadows = false;
    }
}

// The numeric value of the variant is the index into the theme's tile list, so the two must stay
// in the same order. The tile always comes back with rotation 0; a caller that wants another angle
// sets it afterwards.
Node& PlaceTile(Scene& scene, Node& board, const ThemeData& theme, TileVariant variant, glm::vec3 at)
{
    Node& node = scene.Instantiate(theme.TileVariants()[static_cast<std::size_t>(variant)]->GetNode(), &board);
    node.SetLocalPosition(at);
    node.Get<GameTileVariant>()->SetRotation(0.0f);
    // A tile without a path component is accepted here. Where there is one, its path is created
    // before the callers hand it to DrawCurve.
    if (auto* path = node.Get<GameTilePath>()) {
        path->CreatePath();
    }
    return node;
}

// Dresses an empty tile the way a board does: a decoration of `size` ending at side 5, then
// single ones on the sides left.
void Dress(Scene& scene, Node& tile, const ThemeData& theme, int size)
{
    // Both searches keep the first match in the theme's order. For size 1 they end on the same
    // template. If no decoration has the wanted size, single ones fill all six sides; if there are
    // no single ones, the remaining sides stay bare.
    const GameTileDecoration* big = nullptr;
    const GameTileDecoration* small = nullptr;
    for (const ThemeDecorationEntry& entry : theme.DecorationEntries()) {
        if (!big && entry.Template()->Size() == size) {
            big = entry.Template();
        }
        if (!small && entry.Template()->Size() == 1) {
            small = entry.Template();
        }
    }
    // The highest side still free. A decoration of size 3 takes sides 5, 4 and 3 and leaves 2, so
    // three single ones follow on 2, 1 and 0. Size 6 leaves -1 and the loop below does not run.
    int side = 5;
    auto place = [&](const GameTileDecoration& decoration) {
        Node& node = scene.Instantiate(decoration.GetNode(), &tile);
        node.SetLocalRotation(YawRotation(60.0f * static_cast<float>(side)));
        // A single decoration is pushed 0.6 out from the centre towards its side, while a larger
        // one stays at the centre and is only turned.
        node.SetLocalPosition(decoration.Size() == 1 ? YawRotation(60.0f * static_cast<float>(side)) * glm::vec3(0, 0, 0.6f)
                                                     : glm::vec3(0.0f));
        // Besides marking the sides as taken, this is what ends the loop of single decorations.
        side -= decoration.Size();
    };
    if (big) {
        place(*big);
    }
    while (small && side > -1) {
        place(*small);
    }
}

// Loads the data, picks the theme, then fills the grid from the top row down. If the data cannot
// be loaded it reports why and returns, leaving nothing in the scene but the empty content node.
void BuildTiles(sandbox::SandboxContext& ctx, std::string themeId)
{
    Scene& scene = ctx.scene;
    auto& content = scene.CreateNode("SandboxContent").Add<SandboxContent>();
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    if (!loaded.Ok()) {
        std::fprintf(stderr, "tuko: the tiles sandbox needs the game data:\n%s", loaded.Report().c_str());
        return;
    }
    // The catalogue moves into the component first, because the library must be built from the
    // instance that stays, not from the local result that ends with this function.
    content.catalogue = std::move(loaded.catalogue);
    content.library = std::make_unique<ThemeLibrary>(scene, *content.catalogue);
    const ThemeData* theme = content.library->Theme(themeId);
    // An unknown name is no failure: the default theme takes its place, so from here on themeId
    // may differ from the theme shown.
    if (!theme) {
        std::fprintf(stderr, "tuko: no theme \"%s\"; showing the default theme\n", themeId.c_str());
        theme = content.library->DefaultTheme();
    }

    constexpr int Rows = 8;
    const sandbox::DemoWorld world = sandbox::BuildDemoWorld(scene, {0.0f, 0.0f, -2.4f}, 43.0f, 62.0f, 0.0f);
    (void)world;
    if (Node* post = scene.Find("PostProcess")) {
        post->Get<PostProcessVolume>()->profile = theme->VolumeProfile();
    }

    Node& sea = scene.CreateNode("Sea");
    // The water lies below the tiles, which stand at y = 0, and just under the reward objects,
    // placed at y = -0.3.
    sea.SetLocalPosition({0.0f, -0.32f, 0.0f});
    sea.SetLayer(static_cast<int>(LayerId::Water));
    sea.Add<WaterSurface>().SetMaterial(theme->WaterMaterial());

    Node& board = scene.CreateNode("Models");
    auto lineMaterial = std::make_shared<Material>("Curve", ShaderKind::Unlit);

    // Rows 0..3: the four shapes in their five looks; row 4: the six end pieces.
    for (int v = 0; v < 20; ++v) {
        // Five to a row in columns 1 to 5, which keeps them centred among the seven. For example,
        // v = 13 lands in column 4 of row 2.
        Node& tile = PlaceTile(scene, board, *theme, static_cast<TileVariant>(v), Cell(1 + v % 5, v / 5, Rows));
        DrawCurve(scene, board, *tile.Get<GameTilePath>(), lineMaterial);
    }
    for (int v = 20; v < 26; ++v) {
        Node& tile = PlaceTile(scene, board, *theme, static_cast<TileVariant>(v), Cell(v - 20, 4, Rows));
        // Of these six only the odd values, 21, 23 and 25, have their effects switched on.
        tile.Get<GameTileVariant>()->SetEffectsActive(v % 2 == 1);  // ponds glow as when whole
        DrawCurve(scene, board, *tile.Get<GameTilePath>(), lineMaterial);
    }
    // Rows 5..6: the path models over plain ground (bridges over the first waterway they cross).
    for (int v = 0; v < 14; ++v) {
        const glm::vec3 at = Cell(v % 7, 5 + v / 7, Rows);
        // These numbers are positions in the theme's list of path variants, so reordering that
        // list means changing this line and the two choices below with it.
        const bool bridgesFirst = v == 1 || v == 2 || v == 3 || v == 5 || v == 6 || v == 7 || v == 10 || v == 12;
        TileVariant ground = TileVariant::Empty;
        float groundAngle = 0.0f;
        if (bridgesFirst) {
            const bool curvedUnder = v == 3 || v == 6 || v == 7;
            ground = curvedUnder ? TileVariant::Path1_Curve : TileVariant::Path1_Straight;
            // Turns the waterway to suit the bridge above it: 120 degrees for 2 and 7, 60 for the
            // other bridges. Models that are no bridges keep an empty tile at 0.
            groundAngle = v == 2 ? 120.0f : v == 6 ? 60.0f : v == 7 ? 120.0f : 60.0f;
        }
        Node& tile = PlaceTile(scene, board, *theme, ground, at);
        // Has to follow PlaceTile, which resets the rotation to 0.
        tile.Get<GameTileVariant>()->SetRotation(groundAngle);
        Node& node = scene.Instantiate(theme->TilePathVariants()[static_cast<std::size_t>(v)]->GetNode(), &board);
        node.SetLocalPosition(at);
        auto* variant = node.Get<GameTilePathVariant>();
        variant->SetRotation(0.0f);
        variant->path->CreatePath();
        DrawCurve(scene, board, *variant->path, lineMaterial);
    }
    // Row 7: decorations of sizes 1 to 6 on empty tiles.
    for (int size = 1; size <= 6; ++size) {
        // The offset runs 1, 2, 0, 1, 2, 0 over the six sizes, so neighbouring tiles never use the
        // same empty variant.
        Node& tile = PlaceTile(scene, board, *theme, TileVariant::Empty_Variant1 + (size % 3), Cell(size, 7, Rows));
        Dress(scene, tile, *theme, size);
    }
    // Below, in the sea: the static objects of the theme's rewards; above, its ambient effect.
    int column = 0;
    // Asks by the id of the theme actually chosen, since themeId may name one that does not exist.
    for (const RewardDefinition& reward : content.catalogue->FindTheme(theme->Id())->rewards) {
        const ThemeRewardData* data = content.library->Reward(theme->Id(), reward.id);
        for (const WorldStaticObject* object : data->Objects()) {
            // The column counts on across all rewards and placing stops after seven objects. The
            // loops still run to the end, so later rewards can add their particles.
            if (column < Columns) {
                Node& node = scene.Instantiate(object->GetNode(), &board);
                node.SetLocalPosition(Cell(column, 8, Rows) + glm::vec3(0.0f, -0.3f, -0.4f));
                column += 1;
            }
        }
        if (engine::Node* particles = data->ParticleSystem()) {
            Node& node = scene.Instantiate(*particles, &board);
            node.Get<ParticleSystem>()->Play();
        }
    }
}

void RegisterThemes()
{
    // Static, so the registrations are constructed once, on the first call, and last until the
    // program ends.
    static const sandbox::SandboxRegistration registrations[] = {
        {"tiles-A", "every tile and path model of the harbour theme", [](sandbox::SandboxContext& c) { BuildTiles(c, "A"); }},
        {"tiles-B", "every tile and path model of the meadow theme", [](sandbox::SandboxContext& c) { BuildTiles(c, "B"); }},
        {"tiles-C", "every tile and path model of the reef theme", [](sandbox::SandboxContext& c) { BuildTiles(c, "C"); }},
        {"tiles-D", "every tile and path model of the hollow theme", [](sandbox::SandboxContext& c) { BuildTiles(c, "D"); }},
        {"tiles-E", "every tile and path model of the fjord theme", [](sandbox::SandboxContext& c) { BuildTiles(c, "E"); }},
        {"tiles-F", "every tile and path model of Ruvo's crag", [](sandbox::SandboxContext& c) { BuildTiles(c, "F"); }},
    };
    (void)registrations;
}

// Initialising this constant is what calls RegisterThemes; the comma expression drops the call's
// result and yields true.
const bool registered = (RegisterThemes(), true);

}  // namespace

TUKO_SANDBOX(tiles, "every tile and path model of a theme ($TUKO_THEME, default B) with its water curve")
{
    const char* theme = std::getenv("TUKO_THEME");
    (void)registered;
    // An unset variable and an empty one both give "B". Any other text goes through, and
    // BuildTiles deals with names it does not know.
    BuildTiles(ctx, theme && *theme ? theme : "B");
}
