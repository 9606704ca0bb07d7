/*
 * Checks the shipped catalogue against the models, looks and rewards that ThemeLibrary hands out
 * for it. The tests that need finished models share one Shipped object, since its library and
 * scene outlive a single test, while the test about making models late builds its own scene and
 * library to start from nothing. Tile and path models are checked by sampling each one's curve and
 * searching its water triangles for one under every sample. The last tests need no library: they
 * measure decoration meshes by angle and compare waterway colours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/ThemeLibrary.h"
#include "board/TilePathVariant.h"
#include "board/TileVariant.h"
#include "content/data/CatalogueLoader.h"
#include "content/models/DecorationMeshes.h"
#include "content/themes/ThemeLook.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {
namespace {

// Every model built for the shipped themes, once for the whole suite.
struct Shipped {
    // Declaration order matters: the scene is built on the loop and the library on the scene and
    // catalogue, so each must come after what it is given. Destruction runs the other way round.
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    std::unique_ptr<GameCatalogue> catalogue;
    std::unique_ptr<ThemeLibrary> library;

    // A catalogue that fails to load leaves both pointers null instead of throwing, so each test
    // asserts on the pointer it needs before using it.
    Shipped()
    {
        CatalogueLoadResult result = LoadCatalogue(TUKO_SOURCE_DATA_DIR);
        catalogue = std::move(result.catalogue);
        if (catalogue) {
            library = std::make_unique<ThemeLibrary>(scene, *catalogue);
        }
    }
    ~Shipped() { library.reset(); }

    // Built on the first call and kept until the process ends. Models made for one test are
    // therefore still there for the next, whatever order the tests run in.
    static Shipped& Get()
    {
        static Shipped shipped;
        return shipped;
    }
};

struct Triangle {
    glm::vec3 a, b, c;
};

// The water surfaces of a model, in the model's unturned frame.
std::vector<Triangle> WaterTriangles(const engine::Node& root)
{
    std::vector<Triangle> triangles;
    for (const engine::MeshRenderer* renderer : root.GetAllInChildren<engine::MeshRenderer>(true)) {
        // Water is recognised by its node's name alone. A model whose water node is named
        // otherwise yields an empty list, which ExpectCurveOnWater reports as a failure.
        if (renderer->GetNode().Name() != "Water") {
            continue;
        }
        const engine::Mesh& mesh = *renderer->mesh;
        // Written as i + 2 < size, not i < size - 2, because the unsigned subtraction would wrap
        // round on an empty index list.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            triangles.push_back({mesh.positions[mesh.indices[i]], mesh.positions[mesh.indices[i + 1]],
                                 mesh.positions[mesh.indices[i + 2]]});
        }
    }
    return triangles;
}

// Seen from above: is p on the triangle (within a small margin), and at what height.
bool Covers(const Triangle& t, const glm::vec3& p, float& height)
{
    // Height is dropped for the test, so the y of these 2D points is the model's z.
    const glm::vec2 a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z), q(p.x, p.z);
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // A triangle standing upright has no area from above; dividing by it below would give
    // meaningless weights.
    if (std::abs(area) < 1e-8f) {
        return false;
    }
    // The weights of corners a, b and c add up to 1. With a (0, 0), b (1, 0), c (0, 1) and q
    // (0.25, 0.25), area is 1, u is 0.5, v is 0.25 and w is 0.25. Dividing by the signed area
    // cancels the winding, so triangles facing either way work.
    const float u = ((b.x - q.x) * (c.y - q.y) - (c.x - q.x) * (b.y - q.y)) / area;
    const float v = ((c.x - q.x) * (a.y - q.y) - (a.x - q.x) * (c.y - q.y)) / area;
    const float w = 1.0f - u - v;
    // A weight, not a distance: the slack grows with the triangle. It lets a point on the seam
    // between two triangles pass despite rounding.
    constexpr float margin = -0.05f;
    if (u < margin || v < margin || w < margin) {
        return false;
    }
    height = u * t.a.y + v * t.b.y + w * t.c.y;
    return true;
}

// Samples 19 inner points, t 0.05 to 0.95, leaving out the two ends. CreatePath has to run first,
// as the curve is read straight after it. A failed ASSERT leaves only this helper, so the caller
// goes on to its next model.
void ExpectCurveOnWater(GameTilePath& path, const std::string& model)
{
    path.CreatePath();
    ASSERT_TRUE(path.Curve().has_value()) << model;
    const std::vector<Triangle> water = WaterTriangles(path.GetNode());
    ASSERT_FALSE(water.empty()) << model;
    for (int i = 1; i < 20; ++i) {
        const glm::vec3 p = path.Curve()->Evaluate(static_cast<float>(i) / 20.0f);
        bool on = false;
        float height = 0.0f;
        for (const Triangle& t : water) {
            float h = 0.0f;
            // A triangle that covers the point at another height does not end the search, so water
            // on several levels is handled.
            if (Covers(t, p, h) && std::abs(h - p.y) < 0.06f) {
                on = true;
                height = h;
                break;
            }
        }
        EXPECT_TRUE(on) << model << " at t " << i / 20.0f << " (" << p.x << ", " << p.y << ", " << p.z << ")";
        (void)height;
    }
}

TEST(ThemeLibrary, EveryThemeHasEveryTileAndPathModelWithItsWaterOnTheCurve)
{
    Shipped& shipped = Shipped::Get();
    ASSERT_TRUE(shipped.library);
    ASSERT_EQ(shipped.catalogue->themes.size(), 6u);
    for (const ThemeDefinition& definition : shipped.catalogue->themes) {
        const ThemeData* theme = shipped.library->Theme(definition.id);
        ASSERT_NE(theme, nullptr);
        // The sizes are asserted before the loops because those index the lists by variant number.
        ASSERT_EQ(theme->TileVariants().size(), static_cast<std::size_t>(TileVariantCount));
        ASSERT_EQ(theme->TilePathVariants().size(), static_cast<std::size_t>(TilePathVariantCount));
        for (int v = 0; v < TileVariantCount; ++v) {
            GameTileVariant* model = theme->TileVariants()[static_cast<std::size_t>(v)];
            ASSERT_NE(model->path, nullptr);
            EXPECT_EQ(model->path->GetNode().Get<GameTileVariant>(), model) << "piece and model share their object";
            ASSERT_NE(model->RotateTarget(), nullptr);
            const bool dry = v < 5;
            EXPECT_EQ(model->path->_noPath, dry) << TileVariantName(static_cast<TileVariant>(v));
            if (!dry) {
                ExpectCurveOnWater(*model->path, definition.id + " " + TileVariantName(static_cast<TileVariant>(v)));
            }
            // Only end pieces glow or sparkle.
            EXPECT_EQ(model->effectType != GameTileVariant::EffectType::None, v >= 20);
        }
        for (int v = 0; v < TilePathVariantCount; ++v) {
            GameTilePathVariant* model = theme->TilePathVariants()[static_cast<std::size_t>(v)];
            ASSERT_NE(model->path, nullptr);
            ExpectCurveOnWater(*model->path, definition.id + " " + TilePathVariantName(static_cast<TilePathVariant>(v)));
        }
        // Bridges rise over the waterway they cross; flat channels stay flat.
        EXPECT_GT(theme->TilePathVariants()[1]->path->Curve()->p1.y, 0.3f);
        // Reading the curve here relies on the loop above, where ExpectCurveOnWater called
        // CreatePath on each path variant.
        EXPECT_FLOAT_EQ(theme->TilePathVariants()[0]->path->Curve()->p1.y, 0.0f);
        EXPECT_GT(theme->TilePathVariants()[10]->path->Curve()->p1.y, theme->TilePathVariants()[1]->path->Curve()->p1.y);
    }
}

TEST(ThemeLibrary, ThemesCarryDecorationsOfEverySizeAndRewardsOfEveryType)
{
    Shipped& shipped = Shipped::Get();
    ASSERT_TRUE(shipped.library);
    // Gathered over all themes, so a single theme may lack a size. The reward types below are
    // gathered afresh for each theme.
    std::set<int> sizes;
    for (const ThemeDefinition& definition : shipped.catalogue->themes) {
        const ThemeData* theme = shipped.library->Theme(definition.id);
        EXPECT_FALSE(theme->DecorationEntries().empty());
        for (const ThemeDecorationEntry& entry : theme->DecorationEntries()) {
            ASSERT_NE(entry.Template(), nullptr);
            sizes.insert(entry.Template()->Size());
            EXPECT_GT(entry.Weight(), 0.0f);
        }
        std::set<ThemeRewardType> types;
        ASSERT_GE(definition.rewards.size(), 4u);
        for (const RewardDefinition& r : definition.rewards) {
            const ThemeRewardData* reward = shipped.library->Reward(definition.id, r.id);
            ASSERT_NE(reward, nullptr);
            types.insert(reward->Type());
            // Each type of reward must bring its own kind of content; the other lists are not
            // looked at.
            switch (reward->Type()) {
            case ThemeRewardType::ExtraDecorations: EXPECT_FALSE(reward->DecorationEntries().empty()); break;
            case ThemeRewardType::WorldObjects: EXPECT_FALSE(reward->Objects().empty()); break;
            case ThemeRewardType::WorldAgents: EXPECT_FALSE(reward->Agents().empty()); break;
            case ThemeRewardType::ParticleSystem: EXPECT_NE(reward->ParticleSystem(), nullptr); break;
            }
        }
        // Counts distinct types: four rewards of which two share a type pass the size check above
        // but fail here.
        EXPECT_EQ(types.size(), 4u) << definition.id;
        EXPECT_NE(theme->WaterMaterial(), nullptr);
        EXPECT_NE(theme->VolumeProfile(), nullptr);
    }
    EXPECT_EQ(sizes, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (const WorldData& world : shipped.catalogue->worlds) {
        ASSERT_NE(shipped.library->AllowedRewards(world.id), nullptr);
        EXPECT_EQ(shipped.library->AllowedRewards(world.id)->Entries().size(), world.allowedRewards.size());
        EXPECT_EQ(shipped.library->AllowedDecorations(world.id)->Entries().size(), world.allowedDecorations.size());
    }
}

// A session plays one or two of the themes: the others' models must never be made. Their looks
// (what the sea and the hubs blend) and their rewards' names are there from the start.
TEST(ThemeLibrary, MakesAThemesModelsOnlyOnceItIsWanted)
{
    const Shipped& shipped = Shipped::Get();
    ASSERT_TRUE(shipped.catalogue);
    // A scene of its own, because the shared library may already have made models for an earlier
    // test and the child counts below must start at 0.
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    ThemeLibrary library(scene, *shipped.catalogue);
    EXPECT_EQ(library.Holder().ChildCount(), 0u);
    for (const ThemeDefinition& definition : shipped.catalogue->themes) {
        const ThemeData* theme = library.Theme(definition.id);
        EXPECT_NE(theme->WaterMaterial(), nullptr);
        EXPECT_NE(theme->TileMaterial(), nullptr);
        EXPECT_NE(theme->VolumeProfile(), nullptr);
        EXPECT_NE(library.Reward(definition.id, definition.rewards[0].id), nullptr);
    }
    EXPECT_EQ(library.AllowedRewards(shipped.catalogue->worlds[0].id)->Entries().size(),
              shipped.catalogue->worlds[0].allowedRewards.size());
    EXPECT_EQ(library.Holder().ChildCount(), 0u) << "looking at names and looks makes no models";

    // Asked ahead, then wanted by a reward's templates: that theme alone, once.
    const ThemeDefinition& wanted = shipped.catalogue->themes[1];
    library.Theme(wanted.id)->Prepare();
    const ThemeRewardData* reward = library.Reward(wanted.id, wanted.rewards[0].id);
    // Called for its effect, with the result dropped: asking for a reward's templates needs the
    // theme's models, and must not make a second set after Prepare.
    reward->DecorationEntries();
    ASSERT_EQ(library.Holder().ChildCount(), 1u);
    EXPECT_EQ(library.Holder().Child(0).Name(), "Theme_" + wanted.id);
    EXPECT_EQ(library.Theme(wanted.id)->TileVariants().size(), 26u);
    EXPECT_EQ(library.Theme(wanted.id)->TileVariants()[0]->body->SharedMaterial(), library.Theme(wanted.id)->TileMaterial());
    library.Theme(wanted.id)->Prepare();
    EXPECT_EQ(library.Holder().ChildCount(), 1u) << "made once";
}

TEST(DecorationModels, LargerModelsStayOnTheSidesTheyCover)
{
    // Size k covers model side 0 and the k - 1 sides counter-clockwise from it (5, 4, ...).
    const ThemePalette& palette = GetThemeLook("B").palette;
    for (const char* model : {"bush", "round_tree", "grove", "cottage", "fence", "palm_grove", "crag", "pine_stand"}) {
        for (int size = 2; size <= 5; ++size) {
            const engine::Mesh mesh = models::DecorationMesh(model, size, palette);
            for (const glm::vec3& p : mesh.positions) {
                // Close to the centre a tiny shift swings the angle widely, so these points say
                // nothing about the side.
                if (std::hypot(p.x, p.z) < 0.3f) {
                    continue;
                }
                // Angle clockwise from +z, in sides; covered sides run from 0 down to -(size - 1).
                float side = std::atan2(p.x, p.z) / glm::radians(60.0f);
                // atan2 gives sides from -3 to 3, but size 5 reaches down to -4, so anything past
                // the upper edge is taken a whole turn back. A point at side 2 becomes -4, which
                // size 5 allows (down to -4.75) and size 2 does not (down to -1.75).
                if (side > 0.5f + 0.25f) {
                    side -= 6.0f;
                }
                EXPECT_LE(side, 0.5f + 0.25f) << model << " size " << size;
                // Half a side reaches the outer edge of the last covered side, and a quarter side
                // more is slack for overhang.
                EXPECT_GE(side, -(static_cast<float>(size) - 0.5f) - 0.25f) << model << " size " << size;
            }
        }
    }
}

TEST(WaterwayLooks, AreToldApartByColour)
{
    for (int a = 1; a <= 3; ++a) {
        // Starting at a + 1 visits each pair once: 1-2, 1-3 and 2-3. Alpha is left out of the sum,
        // so a difference in opacity alone does not count.
        for (int b = a + 1; b <= 3; ++b) {
            const glm::vec4 d = WaterwayColor(a) - WaterwayColor(b);
            EXPECT_GT(std::abs(d.r) + std::abs(d.g) + std::abs(d.b), 0.3f) << a << " vs " << b;
        }
    }
}

}  // namespace
}  // namespace tuko
