/*
 * Exercises small scenery behaviours one by one in a scene whose time moves only when a test steps
 * the loop: ripples, clip offsets, animator entry behaviours, held and scaled objects, spray,
 * bobbing, wave direction and the shader ramp. SceneryTest holds the loop and the scene, and
 * WaterFixture adds a water surface with an OffsetWater wired to it. A test sets up the
 * component's fields, triggers it by a direct call or by running frames, and compares the outcome
 * with numbers worked out by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "world/scenery/AveragePosition.h"
#include "world/scenery/Bob.h"
#include "world/scenery/BobSettings.h"
#include "world/scenery/EditableMeshPainter.h"
#include "world/scenery/OffsetAnimationTime.h"
#include "world/scenery/OffsetWater.h"
#include "world/scenery/RuvoScooterController.h"
#include "world/scenery/ScaleRelativeToTarget.h"
#include "world/scenery/ScaleRelativeToTargetSettings.h"
#include "world/scenery/SetParameterIndex.h"
#include "world/scenery/SetTriggerOnEntry.h"
#include "world/scenery/SetWaterDirection.h"
#include "world/scenery/ShaderTextureSetter.h"

namespace tuko {
namespace {

using engine::ShaderIds::Offset;

class SceneryTest : public testing::Test {
protected:
    void Frames(int count, float dt = 0.1f)
    {
        for (int i = 0; i < count; ++i) {
            loop.Step(dt);
        }
    }

    // Declared before the scene, which is built on it, so that it is also destroyed after the
    // scene.
    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
};

struct WaterFixture : SceneryTest {
    WaterFixture()
    {
        water.SetMaterial(engine::WaterSurface::CreateDefaultMaterial());
        offset.water = &water;
    }
    // Reads what reached the material, while offset.Value() is the plain scroller position before
    // scaling.
    float Drawn() const { return water.GetMaterial()->GetFloat(Offset); }

    // Must stay above the two components, since members are initialised in this order and both are
    // added to this node.
    engine::Node& node = scene.CreateNode("Water");
    engine::WaterSurface& water = node.Add<engine::WaterSurface>();
    OffsetWater& offset = node.Add<OffsetWater>();
};

TEST_F(WaterFixture, ScrollerMovesTheRipplesByItsHorizontalPositionOnly)
{
    EXPECT_FLOAT_EQ(offset.multiplier, -8.0f);
    EXPECT_FLOAT_EQ(offset.changeDuration, 0.5f);
    // The 9 must leave no trace; the offset is 0.25 * -8 = -2.
    offset.OnScrollerValueChanged({0.25f, 9.0f});
    EXPECT_FLOAT_EQ(offset.Value(), 0.25f);
    EXPECT_FLOAT_EQ(Drawn(), -2.0f);
}

TEST_F(WaterFixture, RipplesKeepPaceWithAViewTravellingOverThem)
{
    // The sea shader reads its ripples at world x * 0.33 + offset. A point of the hub at x when
    // the scroller is at 0 stands travel further left at 1, and must sit on the same ripple.
    const float travel = 12.5f;
    const float x = 3.0f;
    // Between 0 and 1 the point moves from x = 3 to x = -9.5, which takes 12.5 * 0.33 = 4.125 off
    // its ripple coordinate. The offset must therefore rise by 4.125, where the default multiplier
    // would lower it by 8.
    offset.SetTravel(travel);
    offset.SetValue(0.0f);
    const float before = x * 0.33f + Drawn();
    offset.SetValue(1.0f);
    EXPECT_NEAR((x - travel) * 0.33f + Drawn(), before, 1e-5f);
}

TEST_F(WaterFixture, ResetGlidesLinearlyAndEndsExactlyOnTarget)
{
    offset.SetValue(1.0f);
    offset.ResetValue(0.0f);
    EXPECT_FLOAT_EQ(offset.Value(), 1.0f);  // the first step runs at once, still at the start
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        loop.Step(0.1f);
        seen.push_back(offset.Value());
    }
    // At 0.1 s a frame and a duration of 0.5 s, each frame covers a fifth of the way. The sixth
    // frame shows that the value stays put after arriving.
    const std::vector<float> expected{0.8f, 0.6f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i;
    }
    // Compared exactly, not nearly: the last step has to land on the target itself, with no
    // rounding left over from the steps before it.
    EXPECT_EQ(offset.Value(), 0.0f);
    EXPECT_EQ(Drawn(), 0.0f);
}

TEST_F(WaterFixture, ANewResetTakesOverAndDisablingClearsTheOffset)
{
    offset.SetValue(1.0f);
    offset.ResetValue(0.0f);
    Frames(2);
    // The first glide stands at 0.6 here. If it kept running beside the new one, it would go on
    // pulling the value towards 0.
    offset.ResetValue(2.0f);  // from wherever the first glide had got to
    Frames(10);
    EXPECT_FLOAT_EQ(offset.Value(), 2.0f);
    EXPECT_FLOAT_EQ(Drawn(), -16.0f);

    // Disabling clears only what is drawn. The value itself survives, as the last check shows.
    offset.SetEnabled(false);
    EXPECT_EQ(Drawn(), 0.0f);
    EXPECT_FLOAT_EQ(offset.Value(), 2.0f);
}

TEST_F(SceneryTest, AnimationOffsetsPutEveryClipAtTheSameFraction)
{
    engine::AnimationClip shortClip("Sway");
    shortClip.loop = true;
    shortClip.length = 2.0f;
    engine::AnimationClip longClip("Flap");
    longClip.loop = true;
    longClip.length = 4.0f;

    for (const bool random : {false, true}) {
        engine::Node& palm = scene.CreateNode("Palm");
        engine::Node& leaves = scene.CreateNode("Leaves", &palm);
        // Kept inactive while the component is added and its fields are set, so that the offset is
        // applied once, with the final values.
        palm.SetActive(false);
        auto& player = leaves.Add<engine::ClipPlayer>(std::vector<const engine::AnimationClip*>{&shortClip, &longClip});
        auto& offset = palm.Add<OffsetAnimationTime>();
        offset._random = random;
        offset._offset = 0.25f;
        palm.SetActive(true);  // enabling applies the offset to the player found below

        // Clip 0 is 2 s long and clip 1 is 4 s, so a fraction of 0.25 puts them at 0.5 s and 1 s.
        const float fraction = player.StateTime(0) / 2.0f;
        EXPECT_FLOAT_EQ(player.StateTime(1), fraction * 4.0f) << "random " << random;
        // The exact time is known only for the fixed offset; a random one can merely be held to
        // the range from 0 to 1.
        if (!random) {
            EXPECT_FLOAT_EQ(player.StateTime(0), 0.5f);
        }
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LE(fraction, 1.0f);
    }
}

TEST_F(SceneryTest, VariantIndexMovesToAnotherValueOnEveryEntry)
{
    for (const int range : {2, 3, 5}) {
        engine::AnimationClip idle("Idle");
        engine::AnimatorController c;
        c.AddParameter("Variant", engine::AnimatorParameterType::Int);
        c.AddState("Idle", &idle).AddBehaviour<SetParameterIndex>(std::string("Variant"), range);
        engine::Node& node = scene.CreateNode("Character");
        engine::Animator& animator = node.Add<engine::Animator>(&c);
        std::set<int> seen;
        // The value before any Play call counts too, so the very first entry already has to change
        // it.
        int previous = animator.GetInteger("Variant");
        for (int entry = 0; entry < 200; ++entry) {
            animator.Play("Idle");
            const int value = animator.GetInteger("Variant");
            // With a range of 2 this forces strict alternation between 0 and 1; larger ranges
            // leave a choice among the other values.
            ASSERT_NE(value, previous) << "range " << range;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, range);
            seen.insert(value);
            previous = value;
        }
        EXPECT_EQ(static_cast<int>(seen.size()), range);
    }
}

TEST_F(SceneryTest, TriggerFiresOnEntryIntervalPlusOneAndEveryIntervalAfter)
{
    struct Case {
        int interval;
        std::vector<int> fired;  // 1-based entries, of the first ten
    };
    // An interval of 3 stays quiet for entries 1 to 3, then fires on 4, 7 and 10. An interval of 0
    // has nothing to wait for and fires each time.
    for (const Case& k : {Case{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, Case{1, {2, 3, 4, 5, 6, 7, 8, 9, 10}}, Case{3, {4, 7, 10}}}) {
        engine::AnimationClip idle("Idle");
        idle.loop = true;
        engine::AnimationClip flourish("Flourish");
        engine::AnimatorController c;
        c.AddParameter("Flourish", engine::AnimatorParameterType::Trigger);
        c.AddState("Rest", &flourish);  // the default state, so only the plays below enter Idle
        c.AddState("Idle", &idle).AddBehaviour<SetTriggerOnEntry>(std::string("Flourish"), k.interval);
        c.AddState("Flourish", &flourish);
        c.AddTransition("Idle", "Flourish").When("Flourish");
        engine::Node& node = scene.CreateNode("Character");
        engine::Animator& animator = node.Add<engine::Animator>(&c);
        std::vector<int> fired;
        for (int entry = 1; entry <= 10; ++entry) {
            // Play returns to Idle even if the previous round ended in Flourish, so each round is
            // exactly one entry.
            animator.Play("Idle");
            animator.Advance(0.01f);
            // A fired trigger may be seen halfway through the transition or already in the target
            // state, so both count.
            if (animator.IsInTransition() || animator.CurrentStateName() == "Flourish") {
                fired.push_back(entry);
            }
        }
        EXPECT_EQ(fired, k.fired) << "interval " << k.interval;
    }
}

TEST_F(SceneryTest, HeldObjectStaysBetweenTheHands)
{
    engine::Node& character = scene.CreateNode("Character");
    engine::Node& left = scene.CreateNode("Left", &character);
    engine::Node& right = scene.CreateNode("Right", &character);
    engine::Node& held = scene.CreateNode("Sign", &character);
    auto& follow = held.Add<AveragePosition>();
    follow._leftHand = &left;
    follow._rightHand = &right;
    follow._positionOffset = {0.0f, 0.5f, 0.0f};
    character.SetLocalPosition({10.0f, 0.0f, 0.0f});
    left.SetLocalPosition({-1.0f, 2.0f, 0.0f});
    right.SetLocalPosition({3.0f, 4.0f, 2.0f});
    Frames(1);
    const glm::vec3 p = held.Position();
    // The hands average (1, 3, 1) in the character's space. The character stands at x = 10 and the
    // offset adds 0.5 to y, which gives (11, 3.5, 1) in the world.
    EXPECT_FLOAT_EQ(p.x, 11.0f);
    EXPECT_FLOAT_EQ(p.y, 3.5f);
    EXPECT_FLOAT_EQ(p.z, 1.0f);

    right.SetLocalPosition({-1.0f, 2.0f, 0.0f});  // it follows the hands every frame
    Frames(1);
    // Both hands are now at x = -1, so the middle is 10 - 1 = 9.
    EXPECT_FLOAT_EQ(held.Position().x, 9.0f);
}

TEST_F(SceneryTest, ObjectsGrowAsTheirTargetComesNear)
{
    const ScaleRelativeToTargetSettings defaults;
    struct Case {
        float distance, scale;
    };
    // Between 20 and 35 the scale falls evenly from 5 to 1, so 27.5, halfway along, gives 3.
    // Outside that span it is held at the nearer end.
    for (const Case& k : {Case{0.0f, 5.0f}, Case{20.0f, 5.0f}, Case{27.5f, 3.0f}, Case{35.0f, 1.0f}, Case{100.0f, 1.0f}}) {
        EXPECT_FLOAT_EQ(ScaleRelativeToTarget::ScaleAt(defaults, k.distance), k.scale) << k.distance;
    }
    ScaleRelativeToTargetSettings flat;
    flat._minScaleDistance = flat._maxScaleDistance = 10.0f;
    EXPECT_FLOAT_EQ(ScaleRelativeToTarget::ScaleAt(flat, 3.0f), 1.0f);  // no span: no growth, no NaN

    engine::Node& camera = scene.CreateNode("Camera");
    engine::Node& landmark = scene.CreateNode("Lighthouse");
    auto& scaler = landmark.Add<ScaleRelativeToTarget>();
    Frames(1);
    EXPECT_EQ(landmark.LocalScale(), glm::vec3(1.0f));  // without settings and target it leaves the scale
    scaler._settings = &defaults;
    scaler._target = &camera;
    // The landmark is at the origin, so this is the halfway distance from the table above.
    camera.SetPosition({0.0f, 0.0f, 27.5f});
    Frames(1);
    EXPECT_FLOAT_EQ(landmark.LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(landmark.LocalScale().z, 3.0f);
}

TEST_F(SceneryTest, ScooterSpraysOnlyOutOfTheWater)
{
    engine::Node& scooter = scene.CreateNode("Scooter");
    auto& spray = scene.CreateNode("Spray", &scooter).Add<engine::ParticleSystem>();
    // Switched off so that the controller is what starts the spray.
    spray.playOnAwake = false;
    auto& controller = scooter.Add<RuvoScooterController>();
    controller.ps = &spray;
    // 0 means out of the water and 1 means in it.
    controller.OnEnterExitWater(0);
    EXPECT_TRUE(spray.IsPlaying());
    controller.OnEnterExitWater(1);
    EXPECT_FALSE(spray.IsPlaying());
    controller.OnEnterExitWater(0);
    EXPECT_TRUE(spray.IsPlaying());
}

TEST_F(SceneryTest, BobRisesAndSettlesEveryLoopOnTopOfOtherMoves)
{
    scene.Service<engine::Tweens>();
    BobSettings settings;
    settings.loopDuration = 1.0f;
    settings.bobAmount = 0.2f;
    // The curve goes up to 1 at half time and back to 0, so one loop ends where the next begins
    // and the height does not jump.
    settings.bobEase = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    engine::Node& controls = scene.CreateNode("Controls");
    // A height other than zero shows that the bob is added to the node's own position instead of
    // replacing it.
    controls.SetLocalPosition({0.0f, 1.0f, 0.0f});
    const engine::TweenHandle bob = StartBob(controls, settings);
    std::vector<float> heights;
    // Four steps make one loop. Index 1 is at 0.5 s, where the height is 1 + 0.2, and index 3 is
    // at 1 s, back at 1.
    for (int i = 0; i < 8; ++i) {
        loop.Step(0.25f);
        heights.push_back(controls.LocalPosition().y);
    }
    // Still active after two full loops: the bob does not end by itself.
    EXPECT_TRUE(bob.IsActive());
    // Highest halfway through each loop, back home at each loop's end.
    EXPECT_NEAR(heights[1], 1.2f, 1e-4f);
    EXPECT_NEAR(heights[3], 1.0f, 1e-4f);
    EXPECT_NEAR(heights[5], 1.2f, 1e-4f);
    EXPECT_NEAR(heights[7], 1.0f, 1e-4f);
}

TEST_F(SceneryTest, WaterDirectionFillsTheWaveVectorFromTheMaterial)
{
    using namespace engine::ShaderIds;
    auto material = std::make_shared<engine::Material>();
    material->SetFloat(Steepness, 0.5f);
    material->SetFloat(Length, 2.0f);
    material->SetFloat(Scale, 3.0f);
    engine::Node& node = scene.CreateNode("Waves");
    auto& waves = node.Add<SetWaterDirection>();
    waves.SetDirection(90.0f);  // no material yet: only kept
    EXPECT_FLOAT_EQ(waves.Direction(), 90.0f);
    // Handing over the material must also apply the direction that was set before there was one.
    waves.SetMaterial(material);
    EXPECT_FLOAT_EQ(material->GetFloat(Direction), 90.0f);
    // The first two parts are the cosine and sine of the angle in degrees, here 0 and 1. The last
    // two repeat them three times as large with these material values.
    glm::vec4 v = material->GetVector(DirectionVector);
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);
    EXPECT_NEAR(v.z, 0.0f, 1e-6f);
    EXPECT_NEAR(v.w, 3.0f, 1e-6f);

    // With a material in place the change is written at once: the cosine is now -1, so z becomes
    // -3.
    waves.SetDirection(180.0f);
    v = material->GetVector(DirectionVector);
    EXPECT_NEAR(v.x, -1.0f, 1e-6f);
    EXPECT_NEAR(v.z, -3.0f, 1e-5f);
}

TEST_F(SceneryTest, AuthoringAidsSetTheRampAndPaintWhite)
{
    auto ramp = std::make_shared<engine::Texture>(4, 1);
    auto& setter = scene.CreateNode("Ramp").Add<ShaderTextureSetter>();
    setter._rampTexture = ramp;
    setter.Apply();
    // The ramp is looked up among the scene-wide globals, not on a material, and has to be the
    // very texture that was set.
    const auto* global = scene.Service<engine::RenderSettings>().globals.GetTexture(engine::ShaderIds::Ramp);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->get(), ramp.get());

    EXPECT_EQ(EditableMeshPainter{}.Color(), glm::vec4(1.0f));
}

}  // namespace
}  // namespace tuko
