/*
 * Pins down how WorldAgentController times its creatures and picks their routes, and how a
 * WorldAgent follows a route and fades. The fixture supplies a RingGround, one-second intervals
 * and shared settings for flyers and swimmers. Timing tests enable the controller and run frames,
 * noting when each agent sets off. Route tests call GetPath for many seeds and check rules instead
 * of exact points. Movement tests leave the controller idle and call SetPath and UpdateAgent
 * themselves. EventScheduler is shared by all tests, so the fixture clears it on both sides of
 * each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameLoop.h"
#include "puzzle/HexMap.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentGround.h"
#include "world/agents/WorldAgentSettings.h"
#include "tests/common/WorldAgentWorkload.h"

namespace tuko {
namespace {

using workloads::RingGround;

class WorldAgentTest : public testing::Test {
protected:
    WorldAgentTest()
    {
        EventScheduler::Clear();
        scene.CreateNode("GameLoop").Add<GameLoop>();
        controller = &scene.CreateNode("WorldAgents").Add<WorldAgentController>();
        controller->ground = &ground;
        controller->settings._flyingAgentInterval = 1.0f;
        controller->settings._waterAgentInterval = 1.0f;
        flying._type = WorldAgentType::Flying;
        flying._speed = RangeCurve(0.5f, 0.5f);  // two seconds a flight
        swimming._type = WorldAgentType::Waterbound;
        swimming._speed = RangeCurve(1.0f, 1.0f);
        swimming._height = RangeCurve(-0.1f, -0.1f);
    }
    // The ground and the settings are destroyed before the scene that holds the controller and the
    // agents. The agents are therefore stopped here, while everything they point to still exists.
    ~WorldAgentTest() override
    {
        controller->DisableAgents();
        EventScheduler::Clear();
    }

    // The agent gets a pointer to the settings, so they must outlive it; that is why they are
    // fixture members. The order of registration is the order in which agents take their turns.
    WorldAgent& MakeAgent(const WorldAgentSettings& settings)
    {
        engine::Node& node = scene.CreateNode("Creature");
        node.Add<engine::MeshRenderer>(nullptr, std::make_shared<engine::Material>());
        WorldAgent& agent = node.Add<WorldAgent>(&settings);
        controller->RegisterAgent(agent);
        return agent;
    }

    std::vector<WorldAgent*> MakeFlyers(int count)
    {
        std::vector<WorldAgent*> agents;
        for (int i = 0; i < count; ++i) {
            agents.push_back(&MakeAgent(flying));
        }
        return agents;
    }

    struct Start {
        int agent;
        float time;
    };
    // Runs frames of 0.1 s and notes when each agent sets off.
    std::vector<Start> Run(const std::vector<WorldAgent*>& agents, float seconds)
    {
        std::vector<Start> starts;
        // An agent already travelling when Run begins is noted as starting in the first frame,
        // since nothing is remembered from an earlier call.
        std::vector<bool> was(agents.size(), false);
        // Rounded, not cut off, so that 4.5 s gives 45 frames even if the product comes out
        // slightly below 45.
        for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 10.0f)); ++frame) {
            loop.Step(0.1f);
            for (std::size_t i = 0; i < agents.size(); ++i) {
                const bool now = agents[i]->IsTravelling();
                if (now && !was[i]) {
                    // The clock moves on only after this check, so a start in the first frame is
                    // noted as time 0. A trip that begins and ends within one frame is not seen.
                    starts.push_back({static_cast<int>(i), time});
                }
                was[i] = now;
            }
            time += 0.1f;
        }
        return starts;
    }

    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    RingGround ground;
    WorldAgentController* controller = nullptr;
    WorldAgentSettings flying, swimming;
    // Seconds run so far, carried from one Run call to the next unless a test resets it.
    float time = 0.0f;
};

TEST_F(WorldAgentTest, OnlyTheLimitSetsOffOneIntervalApartAndTheRestStayHidden)
{
    struct Case {
        int agents, limit;
        std::vector<float> starts;  // of agents 0, 1, ... in order
    };
    // The last times follow from the smaller of limit and count: three flyers with a limit of 2
    // give starts at 0 and 1 s, and a limit of 5 cannot bring more than the two that exist.
    for (const Case& k : {Case{3, 2, {0.0f, 1.0f}}, Case{3, 0, {}}, Case{2, 5, {0.0f, 1.0f}}, Case{1, 1, {0.0f}}}) {
        SCOPED_TRACE(testing::Message() << k.agents << " flyers, limit " << k.limit);
        controller->settings._maxSimultaneousFlyingAgents = k.limit;
        const std::vector<WorldAgent*> agents = MakeFlyers(k.agents);
        controller->EnableAgents();
        // Long enough for two starts a second apart, but short of the first landing at 2 s, so no
        // restart gets into the list.
        const std::vector<Start> starts = Run(agents, 1.5f);
        ASSERT_EQ(starts.size(), k.starts.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            EXPECT_EQ(starts[i].agent, static_cast<int>(i));
            // Allows for a start that falls one frame of 0.1 s late.
            EXPECT_NEAR(starts[i].time, k.starts[i], 0.11f);
        }
        for (std::size_t i = k.starts.size(); i < agents.size(); ++i) {
            EXPECT_FALSE(agents[i]->IsTravelling());
            EXPECT_FALSE(agents[i]->Renderer()->Enabled());
        }
        // The same controller serves the next case, so the agents are stopped and deregistered
        // before their nodes are destroyed. Otherwise it would keep pointers to dead agents.
        controller->DisableAgents();
        for (WorldAgent* agent : agents) {
            controller->DeregisterAgent(*agent);
            scene.DestroyImmediate(agent->GetNode());
        }
        time = 0.0f;
    }
}

TEST_F(WorldAgentTest, AfterAFlightTheRotationPicksTheAgentAfterTheStartedOnes)
{
    controller->settings._maxSimultaneousFlyingAgents = 2;
    const std::vector<WorldAgent*> agents = MakeFlyers(3);
    controller->EnableAgents();
    // Long enough to take in the first landing and the restart after it. Later starts may follow,
    // and they only have to spare flyer 2.
    const std::vector<Start> starts = Run(agents, 4.5f);
    // Flyer 0 lands after two seconds; index (2 + 1) mod 3 sends flyer 0 off again one
    // interval later, and flyer 2 never flies.
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0].agent, 0);
    EXPECT_EQ(starts[1].agent, 1);
    EXPECT_EQ(starts[2].agent, 0);
    EXPECT_NEAR(starts[2].time, 3.0f, 0.25f);
    EXPECT_FALSE(std::any_of(starts.begin(), starts.end(), [](const Start& s) { return s.agent == 2; }));
}

TEST_F(WorldAgentTest, StoppingDropsPendingStartsSoARestartNeverDoublesUp)
{
    controller->settings._maxSimultaneousFlyingAgents = 1;
    const std::vector<WorldAgent*> agents = MakeFlyers(2);
    controller->EnableAgents();
    Run(agents, 0.2f);
    agents[0]->SetEnabled(false);
    controller->DisableAgents();
    // Twice the start interval, so a start still pending from before the stop would have come due
    // by now.
    Run(agents, 2.0f);
    EXPECT_FALSE(agents[0]->IsTravelling());  // nothing starts while stopped

    // No frame runs between these three calls. If the start asked for by the first enable survived
    // the stop, two chains of flights would run side by side despite the limit of 1.
    controller->EnableAgents();
    controller->DisableAgents();
    controller->EnableAgents();
    Run(agents, 3.5f);  // the first flight lands at about 2 s; its restart lapses at the stop
    const int travelling = static_cast<int>(std::count_if(agents.begin(), agents.end(), [](WorldAgent* a) { return a->IsTravelling(); }));
    // Zero is accepted as well, because the count may fall in the pause between two flights.
    EXPECT_LE(travelling, 1);
}

TEST_F(WorldAgentTest, FlightsSpanEightHexesOutAtBothEndsTwoToFourDirectionsApart)
{
    WorldAgent& flyer = MakeAgent(flying);
    std::set<int> spreads, directions;
    // Many seeds are needed because the sets collected here must in the end hold each allowed
    // spread and all six directions.
    for (int seed = 1; seed <= 400; ++seed) {
        controller->Random() = RandomSource(seed);
        const std::vector<glm::vec3> path = controller->GetPath(flyer);
        ASSERT_EQ(path.size(), 2u);
        int ends[2] = {-1, -1};
        for (int e = 0; e < 2; ++e) {
            const Vector3 p{path[static_cast<std::size_t>(e)].x, path[static_cast<std::size_t>(e)].y, path[static_cast<std::size_t>(e)].z};
            const HexCoordinates c = HexCoordinates::Position3DToCoordinates(p);
            ASSERT_EQ(HexCoordinates::Distance(c, HexCoordinates(0, 0)), 8) << "seed " << seed;
            for (int d = 0; d < 6; ++d) {
                // Distance 8 alone would accept any of the 48 cells on that ring. Only the six
                // that lie straight out from the middle give a direction number.
                if (c == HexCoordinates::Directions[static_cast<std::size_t>(d)] * 8) {
                    ends[e] = d;
                }
            }
            ASSERT_GE(ends[e], 0) << "an end off the six straight lines, seed " << seed;
        }
        // Adding 6 keeps the difference from going negative: from direction 5 to direction 1 it is
        // (1 - 5 + 6) % 6 = 2. A spread of 3 is a flight straight across, and 2 and 4 bend to
        // either side of it.
        const int spread = (ends[1] - ends[0] + 6) % 6;
        ASSERT_GE(spread, 2);
        ASSERT_LE(spread, 4);
        spreads.insert(spread);
        directions.insert(ends[0]);
    }
    EXPECT_EQ(spreads, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(directions.size(), 6u);
}

TEST_F(WorldAgentTest, SwimmersComeInFromTheSeaAndNeverCrossAnObject)
{
    // A board shifted off the origin shows whether the path takes the offset into account; CellAt
    // below turns its points back into cells.
    ground.offset = {-0.5f, 0.0f, 0.25f};
    // Objects on a few cells of both rings, including a pair that walls off one side.
    for (const HexCoordinates c : {HexCoordinates(0, 4), HexCoordinates(0, 5), HexCoordinates(4, 0), HexCoordinates(-5, 2),
                                   HexCoordinates(2, -5)}) {
        ground.objects.Set(c, true);
    }
    HexMap<bool> ring;
    for (const HexCoordinates& c : ground.ring) {
        ring.Set(c, true);
    }
    WorldAgent& swimmer = MakeAgent(swimming);
    int routes = 0;
    for (int seed = 1; seed <= 300; ++seed) {
        controller->Random() = RandomSource(seed);
        const std::vector<glm::vec3> path = controller->GetPath(swimmer);
        if (path.empty()) {
            continue;  // both ends cut off: no trip at all
        }
        ++routes;
        std::vector<HexCoordinates> cells;
        for (const glm::vec3& p : path) {
            cells.push_back(ground.CellAt(p));
        }
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ASSERT_FALSE(ground.objects.Contains(cells[i])) << "seed " << seed << " step " << i;
            if (i > 0) {
                // Each step must go to a neighbouring cell. A longer jump could pass over an
                // object without any point landing on it.
                ASSERT_EQ(HexCoordinates::Distance(cells[i - 1], cells[i]), 1) << "seed " << seed;
            }
        }
        // Six hexes of open sea lead in and out.
        for (int i = 0; i < 6; ++i) {
            // Checked from both ends at once: indices 0 to 5, and the last six counted backwards.
            ASSERT_FALSE(ring.Contains(cells[static_cast<std::size_t>(i)])) << "seed " << seed;
            ASSERT_FALSE(ring.Contains(cells[cells.size() - 1 - static_cast<std::size_t>(i)])) << "seed " << seed;
        }
        // The seventh cell is where the swimmer reaches the ring, so the approach is exactly six
        // cells long.
        EXPECT_TRUE(ring.Contains(cells[6]));
        EXPECT_GE(HexCoordinates::Distance(cells.front(), HexCoordinates(0, 0)), 9);
    }
    // Seeds without a route skip all the checks above, so at least two thirds must produce one for
    // the test to mean anything.
    EXPECT_GT(routes, 200);
}

TEST_F(WorldAgentTest, ASwimmerWithNoWayThroughEndsAtOnceAndTheNextFollows)
{
    // With an object on every ring cell, no swimmer can find a route.
    for (const HexCoordinates& c : ground.ring) {
        ground.objects.Set(c, true);
    }
    controller->settings._maxSimultaneousWaterAgents = 1;
    WorldAgent& first = MakeAgent(swimming);
    WorldAgent& second = MakeAgent(swimming);
    int completions = 0;
    // A trip that cannot take place must still report its end. With a limit of 1, a swimmer that
    // stayed silent would hold the only place and the other would never get its turn.
    first.PathComplete.SubscribeUnscoped([&](WorldAgent&) { ++completions; });
    second.PathComplete.SubscribeUnscoped([&](WorldAgent&) { ++completions; });
    controller->EnableAgents();
    // Ends between the third start at 2 s and a fourth at 3 s, which makes the count exact.
    Run({&first, &second}, 2.55f);
    EXPECT_EQ(completions, 3);  // at 0, 1 and 2 s, each trip over before it began
    EXPECT_FALSE(first.IsTravelling());
    EXPECT_FALSE(second.IsTravelling());
    EXPECT_EQ(first.Progression(), 1.0f);
}

TEST_F(WorldAgentTest, AFlightArcsTowardsTheMiddleOneUnitUp)
{
    WorldAgent& flyer = MakeAgent(flying);
    // The controller is not running in this test, so the agent is enabled by hand.
    flyer.SetEnabled(true);
    const glm::vec3 a(8.0f, 0.0f, 0.0f), b(0.0f, 0.0f, 8.0f);
    flyer.SetPath({a, b}, false);
    // SetPath places the flyer at once, before any update, and one unit above the path.
    EXPECT_EQ(flyer.GetNode().LocalPosition(), a + glm::vec3(0.0f, 1.0f, 0.0f));
    // Facing along the curve: from a towards the control point at the origin.
    const glm::vec3 forward = flyer.GetNode().LocalRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.x, -1.0f, 1e-5f);

    // The position lags one step behind: ten steps of 0.05 add up to 0.5, while the flyer stands
    // where 0.45 puts it.
    for (int i = 0; i < 10; ++i) {
        loop.Step(0.1f);
        flyer.UpdateAgent();
    }
    // After a second at half a curve per second the last placement was at t = 0.45.
    const float t = 0.45f, u = 1.0f - t;
    // A quadratic curve whose control point is the origin, so its middle term drops out. With u =
    // 0.55 this gives x = 8 * 0.3025 = 2.42 and z = 8 * 0.2025 = 1.62.
    const glm::vec3 expected = u * u * a + t * t * b + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 p = flyer.GetNode().LocalPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, expected.z, 1e-4f);
    // The bound is about 4.04 from the middle, where a straight line between the ends would pass
    // at about 5.7. The path must therefore really bend inwards.
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 8.0f * u * u + 8.0f * t * t + 1e-3f);
}

TEST_F(WorldAgentTest, SwimmingPaceScalesWithTheRouteAndShortRoutesEndAtOnce)
{
    WorldAgent& swimmer = MakeAgent(swimming);
    swimmer.SetEnabled(true);
    int completions = 0;
    swimmer.PathComplete.SubscribeUnscoped([&](WorldAgent&) { ++completions; });

    std::vector<glm::vec3> points;
    for (int i = 0; i < 16; ++i) {
        points.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
    }
    swimmer.SetPath(points, false);
    // The pace is scaled by 8 over the number of points, so a route of 16 points runs at half the
    // set speed and a longer one takes more time.
    EXPECT_FLOAT_EQ(swimmer.Speed(), 1.0f * 8.0f / 16.0f);
    EXPECT_FLOAT_EQ(swimmer.CurrentHeight(), -0.1f);
    EXPECT_NEAR(swimmer.GetNode().LocalPosition().x, 1.0f, 1e-5f);  // the curve begins at the second point
    EXPECT_EQ(completions, 0);

    swimmer.SetLoops(true);
    // 25 frames of 0.1 s at speed 0.5 make 1.25 rounds, so the progress wraps once and ends at
    // 0.25.
    for (int i = 0; i < 25; ++i) {
        loop.Step(0.1f);
        swimmer.UpdateAgent();
    }
    EXPECT_EQ(completions, 0);  // looping swims on
    EXPECT_LT(swimmer.Progression(), 1.0f);
    EXPECT_NEAR(swimmer.Progression(), 0.25f, 1e-4f);

    // Three points are too few for a curve. The trip is over inside SetPath itself, with its end
    // reported and no update needed.
    swimmer.SetPath({points[0], points[1], points[2]}, false);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(swimmer.Progression(), 1.0f);
}

TEST_F(WorldAgentTest, FadingSwitchesToTheFadeMaterialAndEndsAtExactlyZero)
{
    auto fade = std::make_shared<engine::Material>();
    // Set before the agent is made from these settings, so the fade material is there from the
    // start.
    flying._fadeMaterial = fade;
    WorldAgent& flyer = MakeAgent(flying);
    flyer.FadeOut();
    engine::MeshRenderer& renderer = *flyer.Renderer();
    EXPECT_EQ(renderer.SharedMaterial(), fade);
    const int opacity = engine::ShaderIds::Opacity;
    // The opacity is written as soon as the fade begins, so the new material is never drawn
    // without one.
    EXPECT_EQ(renderer.PropertyBlock().GetFloat(opacity), 1.0f);
    // Frames alone drive the fade; UpdateAgent is not called. Each 0.1 s takes off 0.2, so two
    // frames leave 0.6.
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_NEAR(renderer.PropertyBlock().GetFloat(opacity), 0.6f, 1e-5f);
    // Three of these frames finish the fade. The other two show that the opacity stops at zero and
    // does not go below it.
    for (int i = 0; i < 5; ++i) {
        loop.Step(0.1f);
    }
    EXPECT_EQ(renderer.PropertyBlock().GetFloat(opacity), 0.0f);
}

}  // namespace
}  // namespace tuko
