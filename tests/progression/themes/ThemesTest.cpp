/*
 * Checks how random reward and decoration entries are drawn, how a ring number is clamped, and how
 * a theme switch changes water and post-processing. The draw tests run a second generator from the
 * same seed beside the one under test, so both the picks and the number of values consumed can be
 * compared. The theme tests share a fixture that builds a small scene; Create has to run before
 * its pointers are used. SetActiveTheme then starts a switch, and frame steps of 0.125 s carry it
 * forward.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "progression/themes/AllowedRewardsData.h"
#include "progression/themes/ThemeManager.h"
#include "progression/themes/WorldStaticObject.h"

namespace tuko {
namespace {

// The vector gets its full size before it is filled, because callers store the addresses of its
// elements. It has to outlive the AllowedRewardsData that points into it, and n must not be
// negative or the cast would ask for a huge size.
std::vector<ThemeRewardData> Rewards(int n)
{
    std::vector<ThemeRewardData> rewards(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        rewards[static_cast<std::size_t>(i)]._id = "r" + std::to_string(i);
    }
    return rewards;
}

TEST(RandomRewardDraw, SortsOneKeyPerEntryAndTakesThePrefix)
{
    const auto rewards = Rewards(5);
    AllowedRewardsData allowed;
    for (const auto& r : rewards) {
        allowed.entries.push_back(&r);
    }
    // The same draw by hand: keys in list order, ascending.
    RandomSource reference(42);
    std::vector<std::pair<double, int>> keys;
    for (int i = 0; i < 5; ++i) {
        keys.emplace_back(reference.NextDouble(), i);
    }
    // The index travels with its key, so the sorted prefix names the expected entries. A stable
    // sort leaves equal keys in list order.
    std::stable_sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.first < b.first; });
    // This is the sixth value of the seed, after five keys. If drawing three entries took only
    // three keys, rng would give the fourth value below and the last check would fail.
    const double after = reference.NextDouble();

    RandomSource rng(42);
    const auto drawn = allowed.GetRandomEntries(rng, 3);
    ASSERT_EQ(drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(drawn[static_cast<std::size_t>(i)], allowed.entries[static_cast<std::size_t>(keys[static_cast<std::size_t>(i)].second)]);
    }
    EXPECT_EQ(rng.NextDouble(), after) << "one draw per entry, whatever the count";
}

TEST(RandomRewardDraw, CountBeyondTheListGivesAllAndEmptyListDrawsNothing)
{
    const auto rewards = Rewards(4);
    AllowedRewardsData allowed;
    for (const auto& r : rewards) {
        allowed.entries.push_back(&r);
    }
    RandomSource a(7), b(7);
    const auto all = allowed.GetRandomEntries(a, 10);
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(allowed.GetRandomEntries(b, 10), all);  // same seed, same order

    AllowedRewardsData none;
    RandomSource c(7), d(7);
    EXPECT_TRUE(none.GetRandomEntries(c, 3).empty());
    // c must still give its first value, so asking an empty list for three entries may not consume
    // anything.
    EXPECT_EQ(c.Next(), d.Next());
}

TEST(RandomDecorationDraw, DrawsAgainOnEveryWalk)
{
    AllowedThemeDecorationsData allowed;
    for (int i = 0; i < 6; ++i) {
        // The weight, 0 to 5, serves as the entry's identity, because the first argument is null
        // throughout.
        allowed.entries.emplace_back(nullptr, static_cast<float>(i));
    }
    RandomSource rng(3), reference(3);
    const auto sequence = allowed.GetRandomEntries(rng, 2);
    EXPECT_EQ(rng.Next(), reference.Next()) << "nothing is drawn before the walk";
    reference = RandomSource(3);
    // The check above took one value from each generator, so both are seeded anew. The sequence
    // was made before this assignment, yet its walks must follow the new state, which works only
    // if it refers to rng instead of holding a copy.
    rng = RandomSource(3);
    const auto first = sequence.Walk();
    const auto second = sequence.Walk();
    ASSERT_EQ(first.size(), 2u);
    const auto expectedFirst = DrawRandomEntries(allowed.entries, reference, 2);
    // This call has to come after the one above: it continues from where that one left reference,
    // just as the second walk continues on rng.
    const auto expectedSecond = DrawRandomEntries(allowed.entries, reference, 2);
    EXPECT_EQ(first[0].Weight(), expectedFirst[0].Weight());
    EXPECT_EQ(second[1].Weight(), expectedSecond[1].Weight());
    EXPECT_EQ(rng.Next(), reference.Next());
}

TEST(WorldStaticObjectRing, IsClampedToTheFourRings)
{
    WorldStaticObject object;
    object._placeOnEdgeRing = -2;
    EXPECT_EQ(object.PlaceOnEdgeRing(), 0);
    object._placeOnEdgeRing = 7;
    EXPECT_EQ(object.PlaceOnEdgeRing(), 3);
    EXPECT_FLOAT_EQ(object.ScaleRange().Evaluate(0.3f), 1.0f);
}

// Each call allocates a new material and profile, so the tests can tell by pointer which theme's
// look is in use.
ThemeData MakeTheme(const char* id, glm::vec4 water, float exposure)
{
    ThemeData theme;
    theme._id = id;
    theme._waterMaterial = std::make_shared<engine::Material>(std::string("Water") + id, engine::ShaderKind::Water, water);
    auto profile = std::make_shared<engine::PostProcessProfile>();
    profile->exposure = exposure;
    theme.volumeProfile = profile;
    return theme;
}

// loop is declared before scene because scene is built on it and has to be destroyed first. The
// raw pointers refer to components on scene nodes and stay null until Create fills them.
struct ThemeManagerFixture : ::testing::Test {
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    ThemeData harbour = MakeTheme("A", {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f);
    ThemeData crag = MakeTheme("F", {1.0f, 0.0f, 0.0f, 1.0f}, -1.0f);
    engine::WaterSurface* water = nullptr;
    engine::PostProcessVolume* volume = nullptr;
    engine::PostProcessVolume* transitionVolume = nullptr;
    ThemeManager* manager = nullptr;

    void Create(float duration)
    {
        water = &scene.CreateNode("Water").Add<engine::WaterSurface>();
        volume = &scene.CreateNode("Volume").Add<engine::PostProcessVolume>();
        transitionVolume = &scene.CreateNode("TransitionVolume").Add<engine::PostProcessVolume>();
        // Starts switched off, so a later Enabled() shows that a transition turned it on.
        transitionVolume->SetEnabled(false);
        ThemeManagerSettings settings;
        settings.defaultTheme = &harbour;
        settings.themeTransitionDuration = duration;
        manager = &scene.CreateNode("ThemeManager").Add<ThemeManager>(settings, water, volume, transitionVolume);
        loop.Step(0.125f);  // start-up frame
    }
};

TEST_F(ThemeManagerFixture, StartsWithTheDefaultThemeAndIgnoresTheSameOrNoTheme)
{
    Create(0.5f);
    EXPECT_EQ(manager->ActiveTheme(), &harbour);
    EXPECT_EQ(water->GetMaterial(), harbour.WaterMaterial());
    manager->SetActiveTheme(&harbour);
    manager->SetActiveTheme(nullptr);
    EXPECT_FALSE(transitionVolume->Enabled());
    EXPECT_EQ(water->GetMaterial(), harbour.WaterMaterial());
}

TEST_F(ThemeManagerFixture, BlendsTheOldLookIntoTheNewOverTheDuration)
{
    Create(0.5f);
    manager->SetActiveTheme(&crag);
    // The board sees the new theme at once; the look begins fully old.
    EXPECT_EQ(manager->ActiveTheme(), &crag);
    EXPECT_TRUE(transitionVolume->Enabled());
    EXPECT_FLOAT_EQ(transitionVolume->weight, 1.0f);
    // The old profile moves to the transition volume at full weight while the main volume already
    // holds the new one, so lowering a single weight is enough to reveal the new look.
    EXPECT_EQ(transitionVolume->profile, harbour.VolumeProfile());
    EXPECT_EQ(volume->profile, crag.VolumeProfile());
    EXPECT_EQ(water->GetMaterial(), manager->WorkingWaterMaterial());
    // Blue 1 is the old theme's water, {0, 0, 1}; the new one is {1, 0, 0}, so nothing has been
    // mixed in yet.
    EXPECT_FLOAT_EQ(water->GetMaterial()->color.b, 1.0f);

    loop.Step(0.125f);
    loop.Step(0.125f);  // half way
    // Two steps make 0.25 s of 0.5 s, so the weight falls from 1 to 0.5 while red rises from 0 and
    // blue drops from 1 to the same value. Steps of 0.125 add up without rounding error.
    EXPECT_FLOAT_EQ(transitionVolume->weight, 0.5f);
    EXPECT_FLOAT_EQ(manager->WorkingWaterMaterial()->color.r, 0.5f);
    EXPECT_FLOAT_EQ(manager->WorkingWaterMaterial()->color.b, 0.5f);

    loop.Step(0.125f);
    EXPECT_TRUE(transitionVolume->Enabled());
    loop.Step(0.125f);  // 0.5 s: done
    EXPECT_FALSE(transitionVolume->Enabled());
    // At the end the water holds the theme's own material again, no longer the working one used
    // for the blend.
    EXPECT_EQ(water->GetMaterial(), crag.WaterMaterial());
    EXPECT_EQ(volume->profile, crag.VolumeProfile());
}

TEST_F(ThemeManagerFixture, ZeroDurationSwitchesWithinTheCall)
{
    Create(0.0f);
    manager->SetActiveTheme(&crag);
    // No frame is stepped after SetActiveTheme, so the end state must already be in place when the
    // call returns.
    EXPECT_FALSE(transitionVolume->Enabled());
    EXPECT_EQ(water->GetMaterial(), crag.WaterMaterial());
    EXPECT_EQ(volume->profile, crag.VolumeProfile());
}

TEST_F(ThemeManagerFixture, ASecondTransitionDoesNotCancelTheFirst)
{
    Create(0.5f);
    manager->SetActiveTheme(&crag);
    loop.Step(0.125f);
    manager->SetActiveTheme(&harbour);
    // The second switch starts 0.125 s into the first. Eight steps are a full second, enough for
    // both 0.5 s blends to run out; the one that ends first must not leave its theme's look
    // behind.
    for (int i = 0; i < 8; ++i) {
        loop.Step(0.125f);
    }
    EXPECT_EQ(manager->ActiveTheme(), &harbour);
    EXPECT_EQ(water->GetMaterial(), harbour.WaterMaterial());
    EXPECT_EQ(volume->profile, harbour.VolumeProfile());
    EXPECT_FALSE(transitionVolume->Enabled());
}

}  // namespace
}  // namespace tuko
