/*
 * Steps a frame loop by fixed amounts of game time and compares positions, angles, scales, colours
 * and states with worked values for transitions that move, turn, scale or fade an object. A test
 * fills in the settings first, because adding the component already puts the object in its hidden
 * pose. Then it calls Show or Hide, runs part of the duration, checks the value in between, and
 * runs on past the end. Where a test leaves the durations alone, the expected values rest on a
 * linear ease over 0.2 s, so 0.1 s is halfway.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/FrameLoop.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/GameLoop.h"
#include "ui/MaterialTransitionable.h"
#include "ui/TransitionableComposite.h"
#include "ui/SpatialTransitionable.h"

namespace tuko {
namespace {

using S = TransitionState;

// Checks each axis separately, so a failure names the component that is off. Callers that compare
// Euler angles or anchored positions in flight pass a wider tolerance.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransitionEffectsTest : public ::testing::Test {
protected:
    // Runs frames of dt until `seconds` of game time have passed.
    void Run(float seconds, float dt = 0.01f)
    {
        // Adding half before the cast rounds to the nearest frame count. If 0.12 / 0.01 came out
        // just under 12, plain truncation would run 11 frames and stop short.
        for (int frames = static_cast<int>(seconds / dt + 0.5f); frames > 0; --frames) {
            loop.Step(dt);
        }
    }
    // The position has to be set before the component is added, because the component takes it as
    // the shown pose and derives the hidden one from it. All tiles made in one test share the same
    // settings object.
    SpatialTransitionable& Spatial(const glm::vec3& position = glm::vec3(0.0f))
    {
        engine::Node& node = scene.CreateNode("Tile");
        node.SetLocalPosition(position);
        node.Add<engine::MeshRenderer>();
        return node.Add<SpatialTransitionable>(&settings);
    }

    // Declared before the scene, which is built on it and is destroyed first.
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    SpatialTransitionableSettings settings;
};

// With no channel enabled there is nothing to wait for, so both calls finish without a frame being
// run. The order of 5 passed to Hide adds no delay either.
TEST_F(TransitionEffectsTest, NothingEnabledFinishesInsideTheCall)
{
    auto& t = Spatial();
    EXPECT_TRUE(t.Show(0));
    EXPECT_EQ(t.State(), S::ShowFinish);
    EXPECT_TRUE(t.Hide(5));
    EXPECT_EQ(t.State(), S::HideFinish);
}

// The hidden pose is the shown position plus the movement: {1, 0, 0} + {0, -2, 0} = {1, -2, 0}. It
// is in place before the first Show.
TEST_F(TransitionEffectsTest, StartsHiddenWithRenderersOffAndKeepsThemOnThroughAHide)
{
    settings.movementEnabled = true;
    settings.movement = {0, -2, 0};
    auto& t = Spatial({1, 0, 0});
    auto* renderer = t.GetNode().Get<engine::MeshRenderer>();
    EXPECT_EQ(t.State(), S::HideFinish);
    EXPECT_FALSE(renderer->Enabled());
    ExpectNear(t.GetNode().LocalPosition(), {1, -2, 0});

    t.Show(0);
    EXPECT_TRUE(renderer->Enabled());
    Run(0.1f);
    ExpectNear(t.GetNode().LocalPosition(), {1, -1, 0});  // linear ease, halfway
    // 0.22 s in total, two frames past the 0.2 s duration, so float error in the summed steps
    // cannot leave the tween unfinished.
    Run(0.12f);
    EXPECT_EQ(t.State(), S::ShowFinish);
    ExpectNear(t.GetNode().LocalPosition(), {1, 0, 0});

    t.Hide(0);
    Run(0.1f);
    // Renderers have to stay on until the hide has finished, or the object would vanish before its
    // movement could be seen.
    EXPECT_TRUE(renderer->Enabled());
    Run(0.12f);
    EXPECT_EQ(t.State(), S::HideFinish);
    EXPECT_FALSE(renderer->Enabled());
    ExpectNear(t.GetNode().LocalPosition(), {1, -2, 0});
}

TEST_F(TransitionEffectsTest, TwoChannelsFinishAfterTheLongerOne)
{
    settings.movementEnabled = true;
    settings.movement = {0, 1, 0};
    settings.movementShowDuration = 0.2f;
    settings.scaleEnabled = true;
    settings.scale = glm::vec3(0.0f);
    settings.scaleShowDuration = 0.4f;
    auto& t = Spatial();
    int finishes = 0;
    // The comparison adds 1 for a ShowFinish and 0 for other states. A finish raised once per
    // channel would give 2 here.
    const auto onStateChanged = t.StateChanged.Subscribe([&](Transitionable&, S s) { finishes += s == S::ShowFinish; });
    t.Show(0);
    // The 0.2 s movement is over, but the scale runs until 0.4 s and keeps the state at ShowStart.
    Run(0.25f);
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 0});
    EXPECT_EQ(t.State(), S::ShowStart);
    Run(0.1f);
    EXPECT_EQ(t.State(), S::ShowStart);
    Run(0.1f);
    EXPECT_EQ(t.State(), S::ShowFinish);
    EXPECT_EQ(finishes, 1);
    ExpectNear(t.GetNode().LocalScale(), {1, 1, 1});
}

TEST_F(TransitionEffectsTest, OrderDelaysEveryTween)
{
    settings.movementEnabled = true;
    settings.movement = {0, 1, 0};
    settings.rotationEnabled = true;
    settings.rotation = {0, 90, 0};
    auto& t = Spatial();
    t.showOrder = 1;
    // The component's own order of 1 and the argument of 2 add up, so both tweens wait 0.15 s. At
    // 0.14 s the object is still exactly in its hidden pose.
    t.Show(2);  // order 3 x 0.05 s
    Run(0.14f);
    ExpectNear(t.GetNode().LocalPosition(), {0, 1, 0});
    ExpectNear(t.GetNode().LocalEulerAngles(), {0, 90, 0}, 1e-3f);
    Run(0.06f);  // 0.05 s into the movement
    EXPECT_LT(t.GetNode().LocalPosition().y, 0.9f);
    EXPECT_LT(t.GetNode().LocalEulerAngles().y, 80.0f);
    // 0.34 s in total; the end is due at 0.15 + 0.2 = 0.35 s, which the next two frames cross.
    Run(0.14f);
    EXPECT_EQ(t.State(), S::ShowStart);
    Run(0.02f);
    EXPECT_EQ(t.State(), S::ShowFinish);

    // Negative orders start at once.
    t.Hide(-4);
    // One frame is enough to see movement, so the order of -4 did not add a delay.
    loop.Step(0.01f);
    EXPECT_GT(t.GetNode().LocalPosition().y, 0.0f);
}

// A turn of 90 degrees about y takes the offset {1, 0, 0} to {0, 0, -1}, so the hidden position is
// {2, 0, -1} and not {3, 0, 0}.
TEST_F(TransitionEffectsTest, RelativeToSelfTurnsTheOffsetWithTheObject)
{
    settings.movementEnabled = true;
    settings.relativeToSelf = true;
    settings.movement = {1, 0, 0};
    engine::Node& node = scene.CreateNode("Turned");
    node.SetLocalPosition({2, 0, 0});
    node.SetLocalEulerAngles({0, 90, 0});
    auto& t = node.Add<SpatialTransitionable>(&settings);
    ExpectNear(t.Movement(), {0, 0, -1});
    ExpectNear(node.LocalPosition(), {2, 0, -1});
}

TEST_F(TransitionEffectsTest, ShowsSnapToTheHiddenPoseAndHidesLeaveFromWhereTheyAre)
{
    settings.movementEnabled = true;
    settings.movement = {0, 0, 4};
    auto& t = Spatial();
    t.ShowInstant();
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 0});
    t.Hide(0);
    Run(0.1f);
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 2});
    t.Show(0);  // interrupts the hide: jumps to the full hidden pose first
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 4});
    // A quarter of the duration leaves three quarters of the offset: 4 x 0.75 = 3.
    Run(0.05f);
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 3});
    t.Hide(0);  // no snap: from 3 back to 4 over the full duration
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 3});
    Run(0.1f);
    ExpectNear(t.GetNode().LocalPosition(), {0, 0, 3.5f});
}

// Reinitialize runs while the object rests in its shown pose and takes {5, 0, 5} as the new one.
// The hidden pose follows as {5, 1, 5}, and a later show ends at the new place.
TEST_F(TransitionEffectsTest, ReinitializeMovesTheShownPose)
{
    settings.movementEnabled = true;
    settings.movement = {0, 1, 0};
    auto& t = Spatial({0, 0, 0});
    t.ShowInstant();
    t.GetNode().SetLocalPosition({5, 0, 5});
    t.Reinitialize();
    t.HideInstant();
    ExpectNear(t.GetNode().LocalPosition(), {5, 1, 5});
    t.Show(0);
    Run(0.25f);
    ExpectNear(t.GetNode().LocalPosition(), {5, 0, 5});
}

TEST_F(TransitionEffectsTest, RotationTakesTheShortestWay)
{
    settings.rotationEnabled = true;
    settings.rotation = {0, 270, 0};  // hidden at 270, i.e. -90: the way home is +90, not -270
    auto& t = Spatial();
    t.Show(0);
    Run(0.1f);
    const glm::quat expected = engine::Node::EulerRotation({0, -45, 0});
    // A quaternion and its negative are the same rotation, hence the absolute value. The long way
    // round would be at 135 degrees by now, half a turn from -45, and the dot product would be
    // near 0.
    EXPECT_GT(std::abs(glm::dot(t.GetNode().LocalRotation(), expected)), 0.9999f);
}

// Killing works on the whole node, not just on the tweens the transition started. Code that runs
// its own tween on such a node loses it when the transition is interrupted.
TEST_F(TransitionEffectsTest, KillingTheTransitionStopsOtherTweensOnTheObjectToo)
{
    settings.scaleEnabled = true;
    auto& t = Spatial();
    t.Show(0);
    engine::MoveLocalY(t.GetNode(), 3.0f, 1.0f);  // someone else's tween on the same node
    Run(0.05f);
    const float y = t.GetNode().LocalPosition().y;
    t.HideInstant();
    Run(0.2f);
    EXPECT_FLOAT_EQ(t.GetNode().LocalPosition().y, y);
    EXPECT_FALSE(engine::IsTweening(t.GetNode()));
    EXPECT_EQ(t.State(), S::HideFinish);
}

// No frame is run, so each instant call has to set position, rotation and scale itself.
TEST_F(TransitionEffectsTest, InstantSwitchesSetTheWholePose)
{
    settings.movementEnabled = settings.rotationEnabled = settings.scaleEnabled = true;
    settings.movement = {0, -1, 0};
    settings.rotation = {0, 0, 30};
    settings.scale = {0.5f, 0.5f, 0.5f};
    auto& t = Spatial({3, 0, 0});
    t.ShowInstant();
    ExpectNear(t.GetNode().LocalPosition(), {3, 0, 0});
    ExpectNear(t.GetNode().LocalEulerAngles(), {0, 0, 0}, 1e-3f);
    ExpectNear(t.GetNode().LocalScale(), {1, 1, 1});
    t.HideInstant();
    ExpectNear(t.GetNode().LocalPosition(), {3, -1, 0});
    ExpectNear(t.GetNode().LocalEulerAngles(), {0, 0, 30}, 1e-3f);
    ExpectNear(t.GetNode().LocalScale(), {0.5f, 0.5f, 0.5f});
}

TEST_F(TransitionEffectsTest, MaterialFadeUsesItsOwnInstanceAndAHideSnapsToFullFirst)
{
    MaterialTransitionableSettings fade;
    fade.duration = 0.2f;
    // The alpha of 0.8 shows that a full fade ends at the material's own alpha and not at 1.
    auto shared = std::make_shared<engine::Material>("Rock", engine::ShaderKind::Lit, glm::vec4(0.2f, 0.4f, 0.6f, 0.8f));
    engine::Node& node = scene.CreateNode("Rock");
    auto& renderer = node.Add<engine::MeshRenderer>(nullptr, shared);
    auto& t = node.Add<MaterialTransitionable>(&fade);

    EXPECT_FALSE(renderer.Enabled());
    EXPECT_FLOAT_EQ(renderer.GetMaterial().color.a, 0.0f);
    // Fading the shared material would also fade other renderers that use it.
    EXPECT_FLOAT_EQ(shared->color.a, 0.8f);

    t.Show(0);
    Run(0.25f);
    EXPECT_EQ(t.State(), S::ShowFinish);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().color.a, 0.8f);

    t.Hide(0);
    Run(0.1f);
    t.Show(0);  // interrupted halfway: the show restarts from transparent
    EXPECT_FLOAT_EQ(renderer.GetMaterial().color.a, 0.0f);
    Run(0.1f);
    EXPECT_GT(renderer.GetMaterial().color.a, 0.0f);
    t.Hide(0);  // and the hide snaps back to full before fading
    EXPECT_FLOAT_EQ(renderer.GetMaterial().color.a, 0.8f);
    Run(0.25f);
    EXPECT_EQ(t.State(), S::HideFinish);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().color.a, 0.0f);
    EXPECT_FALSE(renderer.Enabled());
    // The fade drives alpha alone; the colour channels keep the values of the shared material.
    EXPECT_EQ(glm::vec3(renderer.GetMaterial().color), glm::vec3(0.2f, 0.4f, 0.6f));
}

// The offset applies to the anchored position: hidden at 200 - 300 = -100, halfway at -100 + 150 =
// 50, shown at 200.
TEST_F(TransitionEffectsTest, AnchoredMovementMovesTheRectangleNotTheNode)
{
    settings.movementEnabled = true;
    settings.applyAsAnchoredPosition = true;
    settings.movement = {0, -300, 0};
    engine::Node& parent = scene.CreateNode("Screen");
    parent.Add<engine::RectTransform>().sizeDelta = {540, 960};
    engine::Node& node = scene.CreateNode("Panel", &parent);
    auto& rect = node.Add<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.0f};  // pinned to the bottom edge
    rect.SetAnchoredPosition({0, 200});
    auto& t = node.Add<SpatialTransitionable>(&settings);
    ExpectNear(rect.AnchoredPosition3D(), {0, -100, 0});
    t.Show(0);
    Run(0.1f);
    ExpectNear(rect.AnchoredPosition3D(), {0, 50, 0}, 1e-2f);
    Run(0.12f);
    EXPECT_EQ(t.State(), S::ShowFinish);
    ExpectNear(rect.AnchoredPosition3D(), {0, 200, 0}, 1e-3f);
}

// The game loop supplies the world camera. The tile at x = 40 is far outside the view from 10
// units up, so the composite switches it at once and waits for the near tile alone.
TEST_F(TransitionEffectsTest, OffScreenChildrenAreJudgedByTheWorldCamera)
{
    engine::Node& cameraNode = scene.CreateNode("Camera");
    cameraNode.SetLocalPosition({0, 10, 0});
    cameraNode.SetLocalEulerAngles({90, 0, 0});  // looking straight down
    cameraNode.Add<engine::Camera>().SetScreenSizeOverride({540, 960});
    auto& gameLoop = scene.CreateNode("GameLoop").Add<GameLoop>();
    gameLoop.worldCamera = &cameraNode;

    settings.scaleEnabled = true;
    auto& near = Spatial({1, 0, 0});
    auto& far = Spatial({40, 0, 0});
    // The check is set for each child that should be judged by the camera.
    near.viewportCheck = far.viewportCheck = true;
    auto& composite = scene.CreateNode("Hub").Add<TransitionableComposite>();
    composite.transitionables = {&near, &far};
    composite.Show(0);
    EXPECT_EQ(near.State(), S::ShowStart);
    EXPECT_EQ(far.State(), S::ShowFinish);
    Run(0.25f);
    EXPECT_EQ(composite.State(), S::ShowFinish);
}

// The original is copied while hidden at {2, -1, 0}. The clone must still end at {2, 0, 0}, so it
// cannot take its copied position as the shown pose, and its Show must leave the original's
// renderer off.
TEST_F(TransitionEffectsTest, ClonesKeepTheirShownPoseAndTheirOwnRenderers)
{
    settings.movementEnabled = true;
    settings.movement = {0, -1, 0};
    auto& original = Spatial({2, 0, 0});
    engine::Node& copy = scene.Instantiate(original.GetNode());
    auto* clone = copy.Get<SpatialTransitionable>();
    ASSERT_NE(clone, nullptr);
    clone->Show(0);
    EXPECT_TRUE(copy.Get<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(original.GetNode().Get<engine::MeshRenderer>()->Enabled());
    Run(0.25f);
    ExpectNear(copy.LocalPosition(), {2, 0, 0});
}

}  // namespace
}  // namespace tuko
