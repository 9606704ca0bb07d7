// Ruvo's props: held and let go, thrown on an arc that lands on its aim, rained down, knocked
// off picked tiles, and gathered back into their pools when they fall off the world.
#include <set>

#include <gtest/gtest.h>

#include "board/GameTile.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Layers.h"
#include "world/CharacterFixture.h"

namespace tuko::test {
namespace {

using CharacterProps = CharacterFixture;

// Where a body thrown with this velocity is once it has covered the horizontal distance to
// the aim, under gravity alone (the lift removed).
glm::vec3 LandingPoint(const glm::vec3& from, const glm::vec3& aim, float g)
{
    const glm::vec3 v = EvilProp::ThrowVelocity(from, aim, g) - glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec2 flat(aim.x - from.x, aim.z - from.z);
    const float horizontalSpeed = glm::length(glm::vec2(v.x, v.z));
    const float t = horizontalSpeed > 0.0f ? glm::length(flat) / horizontalSpeed : 0.0f;
    return from + v * t + glm::vec3(0.0f, -0.5f * g * t * t, 0.0f);
}

TEST(EvilPropThrow, ATwentyFiveDegreeThrowLandsOnItsAim)
{
    struct Case {
        glm::vec3 from, aim;
    } cases[] = {
        {{0, 3, 0}, {2, 0, 1}},      // down onto the board, aim to the right
        {{1, 3, 0}, {-2, 0, 2}},     // to the left: the heading turns the other way
        {{0, 0, 0}, {0, 0, -4}},     // level, straight back
        {{0, 0, 0}, {3, 0.5f, 0}},   // a little uphill
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.aim.x << "," << c.aim.y << "," << c.aim.z);
        const glm::vec3 v = EvilProp::ThrowVelocity(c.from, c.aim, 9.81f);
        const float elevation = glm::degrees(std::atan2(v.y - 1.0f, glm::length(glm::vec2(v.x, v.z))));
        EXPECT_NEAR(elevation, 25.0f, 1e-3f);
        const glm::vec3 landing = LandingPoint(c.from, c.aim, 9.81f);
        EXPECT_NEAR(landing.x, c.aim.x, 1e-3f);
        EXPECT_NEAR(landing.y, c.aim.y, 1e-3f);
        EXPECT_NEAR(landing.z, c.aim.z, 1e-3f);
    }
}

TEST(EvilPropThrow, NoThrowGoesWild)
{
    // Straight above its aim, a prop just drops with the lift; far below it, the throw is as
    // hard as the arc allows instead of a root of a negative number.
    EXPECT_EQ(EvilProp::ThrowVelocity({1, 5, 1}, {1, 0, 1}, 9.81f), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 v = EvilProp::ThrowVelocity({0, -5, 0}, {1, 0, 0}, 9.81f);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(CharacterProps, ATossedPropLeavesRuvosHandAndLandsOnTheBoard)
{
    Build();
    Manager().PlayContinueSequence();
    Step();
    Character& ruvo = Characters().Ruvo();
    RaiseEvent(ruvo, "Grab Prop");
    EvilProp* held = Manager().HeldProp();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetNode().Layer(), static_cast<int>(engine::LayerId::Character));
    EXPECT_TRUE(held->Body()->IsKinematic());
    EXPECT_NE(held->GetNode().Name().find("(Clone)"), std::string::npos);

    RaiseEvent(ruvo, "Release Prop");
    EXPECT_EQ(Manager().HeldProp(), nullptr);
    ASSERT_EQ(Manager().ActiveProps().size(), 1u);
    EXPECT_EQ(held->GetNode().Layer(), static_cast<int>(engine::LayerId::Prop));
    EXPECT_FALSE(held->Body()->IsKinematic());
    // Its first touch down is on the board, not in the sea beside it (what it does after the
    // bounce is the physics' business).
    bool landed = false;
    for (int i = 0; i < 400 && !landed; ++i) {
        const float fallingBefore = held->Body()->Velocity().y;
        Step();
        landed = fallingBefore < -0.5f && held->Body()->Velocity().y > fallingBefore * 0.5f;
    }
    ASSERT_TRUE(landed);
    // Straight below it, a tile of the board.
    engine::RaycastHit hit;
    ASSERT_TRUE(_scene->Service<engine::PhysicsWorld>().Raycast(held->GetNode().Position(), {0.0f, -1.0f, 0.0f}, hit, 2.0f,
                                                                engine::Layers::Mask(engine::LayerId::Tile)));
    ASSERT_NE(hit.node, nullptr);
    const GameTile* under = hit.node->Get<GameTile>();
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(Board().GetTileClosestTo(hit.node->Position()), under) << "it came down on a ring, not the board";
}

TEST_F(CharacterProps, ATapOnRuvoPutsAHeldPropBackUnthrown)
{
    Build();
    Manager().PlayContinueSequence();
    RaiseEvent(Characters().Ruvo(), "Grab Prop");
    EvilProp* held = Manager().HeldProp();
    ASSERT_NE(held, nullptr);
    ComponentPool<EvilProp>* pool = Manager().PropPool(held->GetNode().Name());
    ASSERT_NE(pool, nullptr);
    const std::size_t pooled = pool->Count();
    Manager().OnEvilWindowTapped();
    EXPECT_EQ(Manager().HeldProp(), nullptr);
    EXPECT_EQ(pool->Count(), pooled + 1);
    RaiseEvent(Characters().Ruvo(), "Release Prop");
    EXPECT_TRUE(Manager().ActiveProps().empty());
}

TEST_F(CharacterProps, ThemeFThrowsOnlyRuvosBustAndStatue)
{
    Build("F");
    Manager().PlayContinueSequence();
    std::set<std::string> thrown;
    for (int i = 0; i < 40; ++i) {
        RaiseEvent(Characters().Ruvo(), "Grab Prop");
        ASSERT_NE(Manager().HeldProp(), nullptr);
        thrown.insert(Manager().HeldProp()->GetNode().Name());
        Manager().OnEvilWindowTapped();
    }
    EXPECT_EQ(thrown, (std::set<std::string>{"Ruvo_Bust(Clone)", "Ruvo_Statue(Clone)"}));
}

// Each theme and the props its boards get.
struct ThemeProps {
    const char* theme;
    std::set<std::string> props;
};

class ThemePropsTest : public CharacterFixture, public ::testing::WithParamInterface<ThemeProps> {};

TEST_P(ThemePropsTest, RuvoRainsOnlyTheThemesOwnProps)
{
    Build(GetParam().theme);
    Manager().PlayContinueSequence();
    for (int i = 0; i < 10; ++i) {
        RaiseEvent(Characters().Ruvo(), "Prop Rain");
    }
    std::set<std::string> rained;
    for (EvilProp* prop : Manager().ActiveProps()) {
        rained.insert(prop->GetNode().Name());
    }
    EXPECT_EQ(rained, GetParam().props);
}

INSTANTIATE_TEST_SUITE_P(EveryTheme, ThemePropsTest,
                         ::testing::Values(ThemeProps{"A", {"Crate(Clone)", "Barrel(Clone)", "Anchor(Clone)"}},
                                           ThemeProps{"B", {"Flowerpot(Clone)", "Boot(Clone)", "Haybale(Clone)"}},
                                           ThemeProps{"C", {"Barrel(Clone)", "Coconut(Clone)", "Conch(Clone)"}},
                                           ThemeProps{"D", {"Boot(Clone)", "Pumpkin(Clone)", "Lantern(Clone)"}},
                                           ThemeProps{"E", {"Crate(Clone)", "Snowball(Clone)", "IceBlock(Clone)"}},
                                           ThemeProps{"F", {"Anvil(Clone)", "Ruvo_Bust(Clone)", "Ruvo_Statue(Clone)"}}),
                         [](const ::testing::TestParamInfo<ThemeProps>& info) { return std::string("Theme") + info.param.theme; });

TEST_F(CharacterProps, PropRainDropsSixThatFallBackIntoTheirPoolsBelowTheWorld)
{
    Build();
    Manager().PlayContinueSequence();
    RaiseEvent(Characters().Ruvo(), "Prop Rain");
    ASSERT_EQ(Manager().ActiveProps().size(), 6u);
    EXPECT_TRUE(Manager().IsShaking());
    const glm::vec3 target = Stage().boardCenter->Position();
    // In the island's units, whatever scale it is drawn at.
    const float unit = glm::length(glm::vec3(Stage().island->WorldMatrix()[0]));
    for (EvilProp* prop : Manager().ActiveProps()) {
        const glm::vec3 p = prop->GetNode().Position();
        EXPECT_GE(p.y - target.y, 25.0f * unit - 1e-4f);
        EXPECT_LE(p.y - target.y, 35.0f * unit + 1e-4f);
        EXPECT_LE(std::abs(p.x - target.x), 2.0f * unit + 1e-4f);
        EXPECT_NEAR(prop->Body()->Velocity().y, -20.0f * unit, 1e-4f);
    }
    // Two fall off the world, one stays just above the line.
    std::vector<EvilProp*> props = Manager().ActiveProps();
    const float heights[] = {-10.5f, -10.0f, -9.9f};
    for (int i = 0; i < 3; ++i) {
        props[static_cast<std::size_t>(i)]->Body()->SetUseGravity(false);
        props[static_cast<std::size_t>(i)]->Body()->SetVelocity(glm::vec3(0.0f));
        props[static_cast<std::size_t>(i)]->GetNode().SetPosition({40.0f * static_cast<float>(i + 1), heights[i], 0.0f});
    }
    Step(3);  // a physics step or two
    const auto& active = Manager().ActiveProps();
    EXPECT_EQ(std::count(active.begin(), active.end(), props[0]), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), props[1]), 0);
    EXPECT_EQ(std::count(active.begin(), active.end(), props[2]), 1);
    // The rest land on the island or fall into the sea and come back too; none is lost.
    StepSeconds(12.0f);
    std::size_t pooled = 0;
    for (const EvilPropEntry& entry : Manager().props) {
        pooled += Manager().PropPool(entry.prop->GetNode().Name() + "(Clone)")->Count();
    }
    EXPECT_GE(pooled, 2u);
    EXPECT_EQ(pooled + Manager().ActiveProps().size(), 6u);
    for (EvilProp* prop : Manager().ActiveProps()) {
        if (prop != props[2]) {
            EXPECT_GT(prop->GetNode().Position().y, -1.0f) << "a prop fell through the island";
        }
    }
}

TEST_F(CharacterProps, APickedTileKnocksItsPropsOutwardAndUp)
{
    Build("B", 101, [](CharacterManagerSettings& s) {
        s.propLaunchForce = 5.0f;
        s.propLaunchUpwards = 0.6f;
    });
    Manager().PlayContinueSequence();
    GameTile* tile = FindTile([](const Tile& t) { return t.IsSelectable(); });
    ASSERT_NE(tile, nullptr);
    struct Case {
        glm::vec3 offsetFromTarget;  // of the prop from the spawn target, horizontally
        glm::vec3 expected;          // velocity right after the knock
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 5.0f * 0.6f, 0.0f}},                // straight up
        {{0.3f, 0.0f, 0.0f}, {5.0f * 0.4f, 5.0f * 0.6f, 0.0f}},         // outward along x
        {{0.0f, 0.0f, -0.2f}, {0.0f, 5.0f * 0.6f, -5.0f * 0.4f}},       // outward along -z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offsetFromTarget.x << "," << c.offsetFromTarget.z);
        // The spawn target stands under the tile, so the tile's props sit right above it.
        Stage().boardCenter->SetPosition(tile->GetNode().Position());
        Manager().SpawnProp();
        EvilProp* prop = Manager().ActiveProps().back();
        prop->Body()->SetUseGravity(false);
        prop->GetNode().SetPosition(tile->GetNode().Position() + c.offsetFromTarget + glm::vec3(0.0f, 0.3f, 0.0f));
        prop->Body()->SetVelocity(glm::vec3(0.0f));
        prop->Body()->SetAngularVelocity(glm::vec3(0.0f));
        _scene->Service<engine::PhysicsWorld>().SyncTransforms();
        Manager().OnGameTilePressed(tile, false);
        const glm::vec3 v = prop->Body()->Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
        prop->GetNode().SetPosition({100.0f, -20.0f, 0.0f});  // out of the next case's way
        Step();
    }
}

TEST_F(CharacterProps, AThrowAlwaysAimsAtATileOfTheBoard)
{
    // Islands with and without a tile at the middle; the aim is the centre or a neighbour, and
    // only the centre now and then.
    for (const std::int32_t level : {101, 305}) {
        SCOPED_TRACE(level);
        Build("B", level);
        int atCentre = 0;
        const LevelParameters& p = Controller().Parameters();
        GameTile* centre = nullptr;
        const bool hasCentre = Board().TryGetTile(HexCoordinates(p.Width / 2, p.Height / 2 - 1), centre);
        for (int i = 0; i < 200; ++i) {
            const glm::vec3 aim = Manager().PickReleaseTarget();
            GameTile* tile = Board().GetTileClosestTo(aim);
            ASSERT_NE(tile, nullptr);
            EXPECT_LT(glm::distance(tile->GetNode().Position(), aim), 1e-4f);
            atCentre += tile == centre;
        }
        if (hasCentre) {
            EXPECT_GT(atCentre, 20);
            EXPECT_LT(atCentre, 120);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace tuko::test
