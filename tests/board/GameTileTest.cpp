// One tile's motions and how it dresses itself, with a stand-in for the board's pools.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameTile.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/ITileModelSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/RandomSource.h"
#include "puzzle/Tile.h"

namespace tuko {
namespace {

// Hands out fresh models, and for every run of empty sides one decoration covering it all.
class FakeModels final : public ITileModelSource {
public:
    explicit FakeModels(engine::Scene& scene) : _scene(scene) {}

    // The renderer sits on the child "Turn", which is also the rotate target, so turning the model
    // turns the node that carries the renderer. The material is the shared one below, which lets a
    // test compare it with settings.DefaultMaterial by pointer.
    GameTileVariant* GetGameTileVariantInstance(TileVariant) override
    {
        engine::Node& node = _scene.CreateNode("Model");
        auto& model = node.Add<GameTileVariant>();
        engine::Node& turn = _scene.CreateNode("Turn", &node);
        turn.Add<engine::MeshRenderer>(std::make_shared<engine::Mesh>(), material);
        model.SetRotateTarget(&turn);
        return &model;
    }
    GameTilePathVariant* GetGameTilePathVariantInstance(TilePathVariant) override
    {
        return &_scene.CreateNode("Path").Add<GameTilePathVariant>();
    }
    // The loop takes decorationSize off the run until nothing is left and does not trim the last
    // piece. With the default 6, a run of 2 gives one decoration, as left goes from 2 to -4; with
    // decorationSize 1 the same run gives two.
    std::vector<GameTileDecoration*> GetGameTileDecorations(std::int32_t size, RandomSource&) override
    {
        runs.push_back(size);
        std::vector<GameTileDecoration*> out;
        for (std::int32_t left = size; left > 0; left -= decorationSize) {
            auto& d = _scene.CreateNode("Decoration").Add<GameTileDecoration>();
            d.SetSize(decorationSize);
            out.push_back(&d);
        }
        return out;
    }

    // The run lengths asked for, in order of asking. They pile up across Initialize calls until a
    // test clears them.
    std::vector<std::int32_t> runs;
    int decorationSize = 6;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Default");

private:
    engine::Scene& _scene;
};

// Turns the +z axis by the node's rotation and reads its heading, in degrees from +z towards +x.
// Negative angles are moved up by a full turn, so -60 becomes 300. Values down to -0.01 stay as
// they are, otherwise rounding noise around 0 would read as nearly 360 and miss an expected 0.
float YawOf(const engine::Node& node)
{
    const glm::vec3 f = node.LocalRotation() * glm::vec3(0, 0, 1);
    float yaw = glm::degrees(std::atan2(f.x, f.z));
    return yaw < -0.01f ? yaw + 360.0f : yaw;
}

class GameTileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Frames() steps a sixtieth of a second, so 0.1 s is 6 frames. The frame counts in the
        // tests below follow from these durations and must change with them.
        settings.AscendDuration = 0.1f;
        settings.DescendDuration = 0.1f;
        settings.FloatyAmount = 0.05f;
        settings.FloatyDuration = 1.0f;
        settings.FloatyCurve = engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
        settings.TileTargetYScale = 1.2f;
        settings.ShakeDuration = 0.2f;
        settings.ShakeStrength = {0.2f, 0, 0};
        settings.ShakeEase = engine::AnimationCurve({{0, 0, 0, 0}, {0.3f, 1, 0, 0}, {0.7f, -1, 0, 0}, {1, 0, 0, 0}});
        settings.ContentPunchHeight = 0.1f;
        settings.HighlightSpeed = 3.0f;
        settings.DefaultMaterial = models.material;
        settings.HighlightMaterial = std::make_shared<engine::Material>("Highlight");
        tile = &scene.CreateNode("Tile").Add<GameTile>(&settings, nullptr);
        // Needed before the first Initialize, which asks this source for the tile's decorations.
        tile->modelSource = &models;
    }

    // Adds water of value 1 on the given sides and leaves the others alone, so a second call on
    // the same puzzle tile would add to the first.
    void Build(std::initializer_list<int> waterSides)
    {
        for (int side : waterSides) {
            puzzleTile.SetDirectionValue(side, 1);
        }
        tile->Initialize(&puzzleTile, 0, &goals, rng);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            loop.Step(1.0f / 60.0f);
        }
    }
    float Height() const { return tile->GetNode().LocalPosition().y; }

    // The order of the members matters: the scene is built on the loop and the models on the
    // scene, and destruction runs the other way round.
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    GameTileSettings settings;
    FakeModels models{scene};
    GameTile* tile = nullptr;
    Tile puzzleTile{0, HexCoordinates(0, 0)};
    std::array<bool, 3> goals{};
    RandomSource rng{7};
};

// Sides are numbered 0 to 5 around the tile and runs wrap from 5 to 0. Water on 1 and 2 leaves 3,
// 4, 5, 0 as one run of 4 that ends at side 0, hence a turn of 0°. Water on 0 and 3 leaves 1-2 and
// 4-5, ending at 2 and 5, hence 120° and 300°. A tile without water is one run of 6 that ends at
// side 5.
TEST_F(GameTileTest, EveryRunOfEmptySidesIsDecoratedOnceEndingAtItsLastSide)
{
    struct Case {
        std::vector<int> water;
        std::vector<std::int32_t> runs;
        std::vector<float> turns;  // 60° per side the run ends at
    };
    const Case cases[] = {
        {{0, 3}, {2, 2}, {120.0f, 300.0f}},
        {{1, 2}, {4}, {0.0f}},
        {{}, {6}, {300.0f}},
        {{0, 1, 2, 3, 4, 5}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.water.size());
        // One tile serves all cases, so the water and the recorded runs of the case before have to
        // go first.
        puzzleTile.Clear();
        models.runs.clear();
        models.decorationSize = 6;
        for (int side : c.water) {
            puzzleTile.SetDirectionValue(side, 1);
        }
        tile->Initialize(&puzzleTile, 0, &goals, rng);
        EXPECT_EQ(models.runs, c.runs);
        // Also shows that a new Initialize drops the decorations of the previous one, or the
        // counts would add up from case to case.
        ASSERT_EQ(tile->Decorations().size(), c.turns.size());
        for (std::size_t i = 0; i < c.turns.size(); ++i) {
            EXPECT_NEAR(YawOf(tile->Decorations()[i]->GetNode()), c.turns[i], 1e-3f);
        }
    }
}

// Both tiles have five bare sides, so an ordinary tile would ask for a run here. The runs are not
// cleared in between, so the second check covers both calls.
TEST_F(GameTileTest, EndPiecesAndRingTilesGetNoDecorations)
{
    puzzleTile.GoalValue = 1;
    puzzleTile.SetDirectionValue(2, 1);
    tile->Initialize(&puzzleTile, 0, &goals, rng);
    EXPECT_TRUE(models.runs.empty());
    puzzleTile.GoalValue = 0;
    tile->Initialize(&puzzleTile, 2, nullptr, rng);
    EXPECT_TRUE(models.runs.empty());
}

// With size 1 the decoration is moved out from the centre as well as turned: side 2 lies at 2 * 60
// = 120°, and the expected place is 0.6 along that direction.
TEST_F(GameTileTest, ASideDecorationStandsTowardsTheMiddleOfItsSide)
{
    models.decorationSize = 1;
    Build({3, 4, 5, 0, 1});  // one bare side: 2
    ASSERT_EQ(tile->Decorations().size(), 1u);
    const engine::Node& d = tile->Decorations()[0]->GetNode();
    const glm::vec3 expected = glm::angleAxis(glm::radians(120.0f), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 0.6f);
    EXPECT_NEAR(glm::distance(d.LocalPosition(), expected), 0.0f, 1e-5f);
    EXPECT_NEAR(YawOf(d), 120.0f, 1e-3f);
}

// The rise lasts 6 frames: after 3 the tile is at half height, after 6 it is fully up and
// stretched to TileTargetYScale. One more frame lets the floating take over. Thirty frames are
// half of FloatyDuration, close to the peak of the bobbing curve, where the 0.05 of FloatyAmount
// clears the 0.01 asked for.
TEST_F(GameTileTest, APickRisesByTheAscendHeightAndFloatsOnlyOnceUp)
{
    Build({0, 3});
    tile->Select();
    EXPECT_TRUE(tile->IsTweening());
    Frames(3);
    EXPECT_NEAR(Height(), 0.5f * settings.AscendHeight, 1e-3f);
    EXPECT_FALSE(tile->IsFloating());
    Frames(3);
    EXPECT_NEAR(Height(), settings.AscendHeight, 1e-3f);
    EXPECT_NEAR(tile->TileInstance()->GetNode().LocalScale().y, 1.2f, 1e-4f);
    Frames(1);
    EXPECT_FALSE(tile->IsTweening()) << "floating is not a motion that blocks presses";
    EXPECT_TRUE(tile->IsFloating());
    Frames(30);
    EXPECT_GT(Height(), settings.AscendHeight + 0.01f) << "bobbing";
}

TEST_F(GameTileTest, AReleaseTakesTimeInProportionToTheHeight)
{
    struct Case {
        int riseFrames;
        int descendFrames;
    };
    // Rise fully, halfway or not at all; the way down takes the matching share of DescendDuration.
    for (const Case c : {Case{6, 6}, Case{3, 3}, Case{0, 0}}) {
        SCOPED_TRACE(c.riseFrames);
        tile->Initialize(&puzzleTile, 0, &goals, rng);
        tile->GetNode().SetLocalPosition(glm::vec3(0.0f));
        if (c.riseFrames > 0) {
            tile->Select();
            Frames(c.riseFrames);
        }
        // After 3 of 6 rise frames the tile is at half height, so it needs half of 0.1 s, again 3
        // frames. The check one frame earlier makes sure it does not arrive too soon. Without a
        // rise there is no way to go, and the tile has to be at rest at once.
        tile->Deselect();
        EXPECT_FALSE(tile->IsFloating());
        Frames(std::max(0, c.descendFrames - 1));
        if (c.descendFrames > 1) {
            EXPECT_GT(Height(), 1e-3f);
        }
        Frames(1);
        EXPECT_NEAR(Height(), 0.0f, 1e-4f);
        EXPECT_FALSE(tile->IsTweening());
        // Sixty frames are one whole FloatyDuration, long enough for a float still waiting to
        // start to show itself.
        Frames(60);
        EXPECT_FALSE(tile->IsFloating()) << "a release before the rise ended never starts floating";
        EXPECT_NEAR(Height(), 0.0f, 1e-4f);
    }
}

// Eight frames bring the picked tile past its 6-frame rise, so the swap starts from a floating
// tile. The target is given as x and z; the height at the end is 0 for both tiles.
TEST_F(GameTileTest, TheTwoHalvesOfASwapEndTogetherAtTheirNewPlaces)
{
    Build({0, 3});
    GameTile& other = scene.CreateNode("Other").Add<GameTile>(&settings, nullptr);
    other.modelSource = &models;
    Tile otherTile{1, HexCoordinates(1, 0)};
    other.Initialize(&otherTile, 0, &goals, rng);
    tile->Select();
    Frames(8);
    bool travelled = false;
    bool dived = false;
    tile->SwapTowards({1.5f, 0.8660254f}, [&] { travelled = true; });
    other.SinkTowards({0.0f, 0.0f}, [&] { dived = true; });
    EXPECT_FALSE(tile->IsFloating());
    // Both halves share one length, SwapDuration plus DescendDuration, rounded up to frames. Two
    // frames before that neither callback may have run; one frame after it both must have.
    const int frames = static_cast<int>(std::ceil((settings.SwapDuration + settings.DescendDuration) * 60.0f));
    Frames(frames - 2);
    EXPECT_FALSE(travelled);
    EXPECT_FALSE(dived);
    EXPECT_LT(other.GetNode().LocalPosition().y, -0.05f) << "diving tile still under";
    Frames(3);
    EXPECT_TRUE(travelled);
    EXPECT_TRUE(dived);
    EXPECT_NEAR(glm::distance(tile->GetNode().LocalPosition(), glm::vec3(1.5f, 0.0f, 0.8660254f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(other.GetNode().LocalPosition(), glm::vec3(0.0f)), 0.0f, 1e-4f);
    EXPECT_FALSE(tile->IsTweening());
    EXPECT_FALSE(other.IsTweening());
}

// The tile is moved off the origin first, so that a shake which ended at zero instead of the
// starting place would be noticed. The shake takes 12 frames: frame 4 is a third of the way, near
// the curve's first peak at 0.3, and frame 14 is past the end.
TEST_F(GameTileTest, AShakeLeavesTheTileWhereItWas)
{
    Build({});
    tile->GetNode().SetLocalPosition({2.0f, 0.0f, 1.0f});
    tile->Shake();
    EXPECT_TRUE(tile->IsTweening());
    Frames(4);
    EXPECT_GT(glm::distance(tile->GetNode().LocalPosition(), glm::vec3(2.0f, 0.0f, 1.0f)), 0.01f);
    Frames(10);
    EXPECT_FALSE(tile->IsTweening());
    EXPECT_NEAR(glm::distance(tile->GetNode().LocalPosition(), glm::vec3(2.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);
}

TEST_F(GameTileTest, HighlightPulsesOncePerTurningOn)
{
    Build({0, 3});
    auto* renderer = tile->TileInstance()->GetNode().GetInChildren<engine::MeshRenderer>(true);
    tile->Highlight(true);
    tile->Highlight(true);
    EXPECT_EQ(renderer->SharedMaterial(), settings.HighlightMaterial);
    EXPECT_EQ(loop.GetSequencer().RunningCount(), 1u) << "on twice starts one pulse";
    EXPECT_NEAR(renderer->PropertyBlock().GetFloat(engine::ShaderIds::Opacity, -1.0f), 0.0f, 1e-6f) << "the pulse starts from 0";
    Frames(20);
    const float later = renderer->PropertyBlock().GetFloat(engine::ShaderIds::Opacity, -1.0f);
    // The opacity is a sine that starts at its lowest point. After 20 frames the angle is -1.5708
    // + 0.3333 * 3 = -0.5708, the sine is about -0.54 and the opacity about 0.23.
    EXPECT_NEAR(later, 0.5f + 0.5f * std::sin(-1.5707964f + 20.0f / 60.0f * settings.HighlightSpeed), 2e-3f);
    tile->Highlight(false);
    EXPECT_EQ(renderer->SharedMaterial(), settings.DefaultMaterial);
    EXPECT_FALSE(tile->IsHighlightPulsing());
    EXPECT_FALSE(renderer->PropertyBlock().Has(engine::ShaderIds::Opacity));
    tile->Highlight(true);
    EXPECT_TRUE(tile->IsHighlightPulsing());
}

// Water on 1 and 4 is the straight channel through 0 and 3 moved on by one side, hence 60°. The
// locked model arrives unturned, so Lock has to carry the angle over; both the stored number and
// the node's actual rotation are checked.
TEST_F(GameTileTest, LockKeepsTheModelsTurn)
{
    Build({1, 4});  // straight, turned by 60°
    ASSERT_FLOAT_EQ(tile->TileInstance()->GetRotation(), 60.0f);
    GameTileVariant* locked = models.GetGameTileVariantInstance(TileVariant::Path1_Straight_Locked);
    tile->Lock(locked);
    EXPECT_EQ(tile->TileInstance(), locked);
    EXPECT_EQ(locked->GetNode().Parent(), &tile->GetNode());
    EXPECT_FLOAT_EQ(locked->GetRotation(), 60.0f);
    EXPECT_NEAR(YawOf(*locked->RotateTarget()), 60.0f, 1e-3f);
}

}  // namespace
}  // namespace tuko
