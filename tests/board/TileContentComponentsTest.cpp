/*
 * Checks the parts a tile's model is built from: the water curve across a six-sided tile, the
 * model's turning and effects, and the size limits of a decoration. A water piece's settings
 * become three curve points in CreatePath, and Evaluate reads those points to place and head
 * whatever follows the water. Sides run from 0 to 5 clockwise in steps of 60 degrees, with side 0
 * towards +z. A variant hands its rotation on to the water piece, since Evaluate goes by the
 * piece's own rotation and not by that of its node. Effects go through the single switch
 * SetEffectsActive, which has to bear being called twice with the same value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {
namespace {

// A failure is reported at the lines in here, not at the caller's, so tests that call it several
// times are told apart by the values printed.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct SceneFixture : ::testing::Test {
    // Declared before the scene, which is built on it and so has to be destroyed first.
    engine::FrameLoop loop;
    engine::Scene scene{loop};

    GameTilePath& MakePath(int start, int target, float offset = 0.0f, float hill = 0.0f, float angle = 0.0f)
    {
        auto& path = scene.CreateNode("Water").Add<GameTilePath>();
        path.Set(0, start, target, offset, hill, angle);
        // Builds the curve at once, so a test can read it without stepping a frame.
        path.CreatePath();
        return path;
    }
};

using WaterPiece = SceneFixture;

TEST_F(WaterPiece, EndsLieOnTheSideMiddlesBeyondByTheOffset)
{
    // The side middles lie 0.8660254 (half the square root of 3) from the centre; the offset of
    // 0.1 pushes both ends out to 0.9660254.
    const GameTilePath& path = MakePath(0, 3, 0.1f);
    ASSERT_TRUE(path.Curve().has_value());
    ExpectNear(path.Curve()->p0, {0.0f, 0.0f, 0.9660254f});
    ExpectNear(path.Curve()->p2, {0.0f, 0.0f, -0.9660254f});
    // Side 1 lies clockwise of side 0 seen from above: towards +x.
    const GameTilePath& bend = MakePath(1, 5);
    ExpectNear(bend.Curve()->p0, {0.75f, 0.0f, 0.4330127f});
    ExpectNear(bend.Curve()->p2, {-0.75f, 0.0f, 0.4330127f});
}

TEST_F(WaterPiece, StraightPieceHasItsMiddlePointAtTheHillWhateverTheAngle)
{
    ExpectNear(MakePath(0, 3, 0.0f, 0.4f, 0.9f).Curve()->p1, {0.0f, 0.4f, 0.0f});
}

TEST_F(WaterPiece, MiddlePointDirectionFollowsTheFixedCornerRules)
{
    const float r = 0.8660254f;
    // A point at the given angle clockwise from +z, at the distance of a side middle. The hill is
    // the plain height and does not depend on the angle.
    auto onRay = [r](float degrees, float hill) {
        const float a = glm::radians(degrees);
        return glm::vec3(std::sin(a) * r, hill, std::cos(a) * r);
    };
    // 0 -> 1: the corner between sides 0 and 1, at the ends' distance, hill high
    ExpectNear(MakePath(0, 1, 0.0f, 0.25f, 1.0f).Curve()->p1, onRay(30.0f, 0.25f));
    // 0 -> 5: the corner between sides 0 and 5
    ExpectNear(MakePath(0, 5, 0.0f, 0.0f, 1.0f).Curve()->p1, onRay(-30.0f, 0.0f));
    // 0 -> 4: (target + 1) * 60
    ExpectNear(MakePath(0, 4, 0.0f, 0.0f, 0.5f).Curve()->p1, onRay(300.0f, 0.0f) * glm::vec3(0.5f, 1, 0.5f));
    // 1 -> 3 and 3 -> 1: (start + 1) * 60
    ExpectNear(MakePath(1, 3, 0.0f, 0.0f, 1.0f).Curve()->p1, onRay(120.0f, 0.0f));
    // Swapping the ends moves the middle point: start 3 gives (3 + 1) * 60 = 240 degrees where
    // start 1 gave 120, so the two directions do not share a curve.
    ExpectNear(MakePath(3, 1, 0.0f, 0.0f, 1.0f).Curve()->p1, onRay(240.0f, 0.0f));
    // 2 -> 3 is a difference of 1 too: still the fixed +30 degrees, not relative to side 2
    ExpectNear(MakePath(2, 3, 0.0f, 0.0f, 1.0f).Curve()->p1, onRay(30.0f, 0.0f));
}

TEST_F(WaterPiece, DirectionsAreClampedAndStoredBack)
{
    // Both sides are out of range on purpose: 7 comes down to 5 and -1 goes up to 0. The getters
    // return the clamped values, not the ones passed in.
    GameTilePath& path = MakePath(7, -1);
    EXPECT_EQ(path.StartDirection(), 5);
    EXPECT_EQ(path.TargetDirection(), 0);
}

TEST_F(WaterPiece, ScaleMovesTheEndsButNotTheHill)
{
    GameTilePath& path = MakePath(0, 3, 0.0f, 0.3f);
    path.GetNode().SetLocalScale(glm::vec3(2.0f));
    path.CreatePath();
    ExpectNear(path.Curve()->p0, {0.0f, 0.0f, 2.0f * 0.8660254f});
    ExpectNear(path.Curve()->p1, {0.0f, 0.3f, 0.0f});
}

TEST_F(WaterPiece, RebuildsEveryFrame)
{
    GameTilePath& path = MakePath(0, 3);
    // Written straight to the field with no CreatePath, so only the frame step can move the end to
    // side 2, at 120 degrees.
    path._targetDirection = 2;
    loop.Step(1.0f / 60.0f);
    ExpectNear(path.Curve()->p2, {0.75f, 0.0f, -0.4330127f});
}

TEST_F(WaterPiece, WithoutWaterItSwitchesOffAndEvaluatesToNothing)
{
    GameTilePath& path = scene.CreateNode("Dry").Add<GameTilePath>();
    path._noPath = true;
    path.CreatePath();
    EXPECT_FALSE(path.Enabled());
    EXPECT_FALSE(path.Curve().has_value());
    // Moved off the origin so that the zero vector expected next cannot be mistaken for the node's
    // position.
    path.GetNode().SetPosition({3.0f, 1.0f, 2.0f});
    ExpectNear(path.Evaluate(0.5f), glm::vec3(0.0f));
    engine::Node& target = scene.CreateNode("Agent");
    target.SetPosition({1.0f, 2.0f, 3.0f});
    // With a node to place, a dry piece leaves it where it was instead of sending it to the
    // origin.
    path.Evaluate(target, 0.5f);
    ExpectNear(target.Position(), {1.0f, 2.0f, 3.0f});
}

TEST_F(WaterPiece, EvaluatesInTheModelTurnFromTheNodePositionIgnoringItsRotation)
{
    GameTilePath& path = MakePath(0, 3);
    path.GetNode().SetPosition({10.0f, 0.0f, 5.0f});
    path.GetNode().SetLocalRotation(YawRotation(45.0f));  // must not enter
    path.SetRotation(YawRotation(90.0f));
    // The start (0, 0, 0.8660254) turned by 90 degrees points along +x, then the node position is
    // added: x = 10 + 0.8660254. Had the node's 45 degrees entered too, z would no longer be 5.
    ExpectNear(path.Evaluate(0.0f), {10.0f + 0.8660254f, 0.0f, 5.0f});

    engine::Node& agent = scene.CreateNode("Agent");
    path.Evaluate(agent, 0.5f);
    ExpectNear(agent.Position(), {10.0f, 0.0f, 5.0f});
    // The water runs from +z to -z unturned; turned by 90 degrees it heads towards -x.
    ExpectNear(agent.Forward(), {-1.0f, 0.0f, 0.0f});
}

using TileModel = SceneFixture;

TEST_F(TileModel, SetRotationTurnsTheTargetAndTheWaterButNotTheRoot)
{
    engine::Node& root = scene.CreateNode("Model");
    engine::Node& body = scene.CreateNode("Body", &root);
    auto& variant = root.Add<GameTileVariant>();
    auto& path = root.Add<GameTilePath>();
    variant.path = &path;
    variant.SetRotateTarget(&body);
    variant.SetRotation(120.0f);
    EXPECT_FLOAT_EQ(variant.GetRotation(), 120.0f);
    ExpectNear(body.LocalRotation() * glm::vec3(0, 0, 1), YawRotation(120.0f) * glm::vec3(0, 0, 1));
    ExpectNear(path.Rotation() * glm::vec3(0, 0, 1), YawRotation(120.0f) * glm::vec3(0, 0, 1));
    // The root stays unturned: only the rotate target and the water take the angle.
    ExpectNear(root.LocalRotation() * glm::vec3(0, 0, 1), {0.0f, 0.0f, 1.0f});
}

TEST_F(TileModel, PathModelTurnsAsAWhole)
{
    engine::Node& root = scene.CreateNode("PathModel");
    auto& variant = root.Add<GameTilePathVariant>();
    variant.path = &root.Add<GameTilePath>();
    // No rotate target is set here, so the root itself turns. The water gets the same 60 degrees,
    // which are not applied twice because Evaluate ignores the node's rotation.
    variant.SetRotation(60.0f);
    ExpectNear(root.LocalRotation() * glm::vec3(0, 0, 1), {0.8660254f, 0.0f, 0.5f});
    ExpectNear(variant.path->Rotation() * glm::vec3(0, 0, 1), {0.8660254f, 0.0f, 0.5f});
}

TEST_F(TileModel, AnimationEffectStartsOnceAndEndsItsCycleWhenSwitchedOff)
{
    engine::AnimationClip bob("Bob");
    bob.Add("", engine::TransformProperty::PositionY, engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.2f));
    engine::Node& root = scene.CreateNode("Model");
    auto& variant = root.Add<GameTileVariant>();
    auto& clip = root.Add<engine::ClipPlayer>(std::vector<const engine::AnimationClip*>{&bob});
    variant.anim = &clip;
    variant.effectType = GameTileVariant::EffectType::Animation;

    // Switching off may set the wrap mode to Once only on a running clip; an idle one keeps
    // Default.
    variant.SetEffectsActive(false);  // not playing: nothing changes
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(clip.GetWrapMode(), engine::WrapMode::Default);

    variant.SetEffectsActive(true);
    clip.Advance(0.5f);
    variant.SetEffectsActive(true);  // already playing: not restarted
    EXPECT_FLOAT_EQ(clip.StateTime(0), 0.5f);
    EXPECT_EQ(clip.GetWrapMode(), engine::WrapMode::Loop);

    // From 0.5 this reaches 1.5 on a clip one second long, so it is halfway through its second
    // cycle when the effect is switched off.
    clip.Advance(1.0f);  // loops past the end
    EXPECT_TRUE(clip.IsPlaying());
    variant.SetEffectsActive(false);
    EXPECT_EQ(clip.GetWrapMode(), engine::WrapMode::Once);
    EXPECT_TRUE(clip.IsPlaying());  // the running cycle finishes by itself
    clip.Advance(1.0f);
    EXPECT_FALSE(clip.IsPlaying());
}

TEST_F(TileModel, ColourPulseShowsItsOwnMaterialAgainWhenSwitchedOff)
{
    engine::Node& root = scene.CreateNode("Model");
    auto own = std::make_shared<engine::Material>("Spring");
    auto glow = std::make_shared<engine::Material>("Glow");
    auto& renderer = root.Add<engine::MeshRenderer>(nullptr, own);
    auto& variant = root.Add<GameTileVariant>();
    variant.effectType = GameTileVariant::EffectType::ColorPulse;
    variant.pulseRenderer = &renderer;
    variant.pulseMaterial = glow;

    variant.SetEffectsActive(true);
    EXPECT_EQ(renderer.SharedMaterial(), glow);
    // The second call matters: if it stored the current material as the one to restore, switching
    // off would bring back the glow.
    variant.SetEffectsActive(true);
    variant.SetEffectsActive(false);
    EXPECT_EQ(renderer.SharedMaterial(), own);
}

TEST_F(TileModel, ParticlesStartAndStop)
{
    engine::Node& root = scene.CreateNode("Model");
    auto& ps = root.Add<engine::ParticleSystem>();
    // Keeps the system from starting by itself, so that playing can only come from the variant.
    ps.playOnAwake = false;
    auto& variant = root.Add<GameTileVariant>();
    variant.effectType = GameTileVariant::EffectType::Particles;
    variant.ps = &ps;
    variant.SetEffectsActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    variant.SetEffectsActive(false);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST(TileDecoration, SizeIsClampedWhenEdited)
{
    // Needs no node or scene. Sizes are held within 1 to 6, and 4 passes through unchanged.
    GameTileDecoration decoration;
    decoration.SetSize(0);
    EXPECT_EQ(decoration.Size(), 1);
    decoration.SetSize(9);
    EXPECT_EQ(decoration.Size(), 6);
    decoration.SetSize(4);
    EXPECT_EQ(decoration.Size(), 4);
}

}  // namespace
}  // namespace tuko
