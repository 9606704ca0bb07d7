// One waterway creature on a hand-laid row of water pieces: fades, swimming, the flip, and how
// it takes a new route.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameTilePath.h"
#include "board/TileAgent.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko {
namespace {

// A binary fraction, so that frame times add up exactly.
constexpr float Dt = 1.0f / 64.0f;

// Moves the creature and runs its fades every frame, as the controller does.
class Swim final : public engine::Component {
public:
    explicit Swim(TileAgent& agent) : _agent(agent) {}
    float pace = 1.0f;

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float deltaTime) override
    {
        _agent.UpdateAgent(deltaTime, pace);
        _agent.UpdateReset(deltaTime, pace);
    }

private:
    TileAgent& _agent;
};

class TileAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        own = std::make_shared<engine::Material>("Duck");
        settings.fadeMaterial = std::make_shared<engine::Material>("Fade");
        // A row of straight pieces southwards; each runs from its side 0 (north) to side 3.
        for (int k = 0; k < 6; ++k) {
            engine::Node& node = scene.CreateNode("Piece " + std::to_string(k));
            node.SetPosition({0.0f, 0.0f, -1.7320508f * static_cast<float>(k)});
            pieces.push_back(&node.Add<GameTilePath>());
        }
        spare = &scene.CreateNode("Spare").Add<GameTilePath>();
    }

    TileAgent& MakeAgent()
    {
        engine::Node& node = scene.CreateNode("Agent");
        node.Add<engine::MeshRenderer>(nullptr, own);
        trail = &scene.CreateNode("Trail", &node).Add<engine::ParticleSystem>();
        agent = &node.Add<TileAgent>(settings);
        swim = &node.Add<Swim>(*agent);
        agent->SetActive(true);
        return *agent;
    }

    std::vector<GameTilePath*> Route(int length) const { return {pieces.begin(), pieces.begin() + length}; }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            loop.Step(Dt);
        }
    }
    // Steps until the creature is on piece index with at least progress, or fails.
    void SwimTo(int index, float progress = 0.0f)
    {
        for (int i = 0; i < 2000; ++i) {
            if (agent->CurrentPathIndex() == index && agent->TileProgress() >= progress) {
                return;
            }
            Step();
        }
        FAIL() << "never reached piece " << index;
    }

    engine::MeshRenderer& Body() const { return *agent->Renderer(); }
    bool Visible() const { return Body().Enabled(); }
    bool ShowsOwnMaterial() const { return Body().SharedMaterial() == own && Body().PropertyBlock().Empty(); }

    engine::FrameLoop loop{0};
    engine::Scene scene{loop};
    TileAgentSettings settings;
    std::shared_ptr<engine::Material> own;
    std::vector<GameTilePath*> pieces;
    GameTilePath* spare = nullptr;
    TileAgent* agent = nullptr;
    Swim* swim = nullptr;
    engine::ParticleSystem* trail = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TileAgentTest, WithoutARouteItStaysOutOfSight)
{
    TileAgent& a = MakeAgent();
    EXPECT_FALSE(Visible()) << "activated, but no route yet";
    a.SetPath(Route(1));
    EXPECT_FALSE(Visible()) << "one piece counts as no route";
    EXPECT_FALSE(a.IsResetting());
    EXPECT_TRUE(a.CurrentPath().empty());
    Step(64);
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(trail->IsPlaying());
}

TEST_F(TileAgentTest, AFirstRouteFadesItInAtTheStartPieceWhileItAlreadySwims)
{
    TileAgent& a = MakeAgent();
    a.SetPath(Route(4));
    EXPECT_TRUE(a.IsResetting());
    EXPECT_FALSE(a.IsMovementBlocked());
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    EXPECT_FLOAT_EQ(a.TileProgress(), TileAgent::StartProgress);
    ExpectNear(a.GetNode().Position(), pieces[0]->Evaluate(TileAgent::StartProgress), "placed at the start");
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Body().SharedMaterial(), settings.fadeMaterial);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.0f);
    EXPECT_TRUE(trail->IsPlaying());

    Step(16);  // a quarter second: half the fade
    EXPECT_FLOAT_EQ(a.Opacity(), 0.5f);
    EXPECT_NEAR(a.TileProgress(), TileAgent::StartProgress + 0.25f, 1e-5f);
    Step(16);
    EXPECT_FALSE(a.IsResetting());
    EXPECT_TRUE(ShowsOwnMaterial()) << "the fade is over";
    EXPECT_TRUE(Visible());
    EXPECT_EQ(a.CurrentPathIndex(), 1);
    EXPECT_NEAR(a.TileProgress(), TileAgent::StartProgress + 0.5f - 1.0f, 1e-5f);
}

TEST_F(TileAgentTest, ItFollowsEachPieceAndRunsBackwardsThoseAuthoredTheOtherWay)
{
    // Piece 2 is turned half round: its start lies where the creature leaves it.
    pieces[2]->SetRotation(YawRotation(180.0f));
    TileAgent& a = MakeAgent();
    a.SetPath(Route(4));
    Step(40);
    SwimTo(1, 0.5f);
    EXPECT_FALSE(a.IsFlipped());
    ExpectNear(a.GetNode().Position(), pieces[1]->Evaluate(a.TileProgress()), "on piece 1");
    SwimTo(2, 0.5f);
    EXPECT_TRUE(a.IsFlipped());
    ExpectNear(a.GetNode().Position(), pieces[2]->Evaluate(1.0f - a.TileProgress()), "backwards on piece 2");
    SwimTo(3, 0.25f);
    EXPECT_FALSE(a.IsFlipped()) << "piece 3 starts where piece 2 was left";
    ExpectNear(a.GetNode().Position(), pieces[3]->Evaluate(a.TileProgress()), "on piece 3");
    // Heading south, down the row.
    const glm::vec3 forward = a.GetNode().Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_LT(forward.z, -0.99f);
}

TEST_F(TileAgentTest, ASharpTurnAuthoredTheOtherWayIsRunBackwardsAtTheBoardsScale)
{
    // Piece 1 turns sharply between its sides 0 and 5 but is authored from 5 to 0; its two ends
    // lie one side apart, which on a board drawn at under half size is well under a unit.
    for (const float scale : {1.0f, 0.46f}) {
        SCOPED_TRACE(scale);
        engine::Node& island = scene.CreateNode("Island");
        island.SetLocalScale(glm::vec3(scale));
        for (int k = 0; k < 3; ++k) {
            pieces[static_cast<std::size_t>(k)]->GetNode().SetParent(&island, false);
        }
        pieces[1]->Set(0, 5, 0, 0.0f, 0.0f, 1.0f);
        TileAgent& a = MakeAgent();
        a.GetNode().SetParent(&island, false);
        Step();
        a.SetPath(Route(3));
        SwimTo(1, 0.5f);
        EXPECT_TRUE(a.IsFlipped());
        ExpectNear(a.GetNode().Position(), pieces[1]->Evaluate(1.0f - a.TileProgress()), "backwards on the turn");
        scene.DestroyImmediate(a.GetNode());
        for (int k = 0; k < 3; ++k) {
            pieces[static_cast<std::size_t>(k)]->GetNode().SetParent(nullptr, false);
        }
        scene.DestroyImmediate(island);
    }
}

TEST_F(TileAgentTest, NearTheEndItFadesOutWhileSwimmingOnThenStartsOver)
{
    TileAgent& a = MakeAgent();
    a.SetPath(Route(3));
    SwimTo(2);
    EXPECT_FALSE(a.IsResetting());
    SwimTo(2, 1.0f - settings.FadeDistance());
    EXPECT_TRUE(a.IsResetting()) << "the fade-out begins " << settings.FadeDistance() << " before the end";
    EXPECT_FALSE(a.IsMovementBlocked());
    EXPECT_EQ(Body().SharedMaterial(), settings.fadeMaterial);
    Step(8);
    EXPECT_LT(a.Opacity(), 1.0f);
    EXPECT_GT(a.TileProgress(), 1.0f - settings.FadeDistance()) << "it still swims";
    Step(16);
    EXPECT_FLOAT_EQ(a.TileProgress(), 1.0f) << "it stops at the end of the route";
    ExpectNear(a.GetNode().Position(), pieces[2]->Evaluate(1.0f), "at the end");
    Step(8);  // the fade-out is over
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    EXPECT_FLOAT_EQ(a.TileProgress(), TileAgent::StartProgress);
    EXPECT_TRUE(a.IsResetting()) << "fading in again";
    EXPECT_FLOAT_EQ(a.Opacity(), 0.0f);
    EXPECT_TRUE(trail->IsPlaying()) << "the trail runs on through a start-over";
}

TEST_F(TileAgentTest, SolvedPuzzlesMakeItSwimAndFadeEightTimesFaster)
{
    struct Case {
        float pace;
        int fadeFrames;  // FadeDuration ÷ pace at 64 frames a second
    };
    for (const Case c : {Case{1.0f, 32}, Case{8.0f, 4}}) {
        SCOPED_TRACE(c.pace);
        TileAgent& a = MakeAgent();
        swim->pace = c.pace;
        a.SetPath(Route(6));
        int frames = 0;
        while (a.IsResetting() && frames < 100) {
            Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.fadeFrames);
        const float swum = static_cast<float>(a.CurrentPathIndex()) + a.TileProgress() - TileAgent::StartProgress;
        EXPECT_NEAR(swum, static_cast<float>(c.fadeFrames) * Dt * settings.Speed() * c.pace, 1e-4f);
        scene.DestroyImmediate(a.GetNode());
    }
}

TEST_F(TileAgentTest, ANewRouteKeepsItSwimmingUnlessTheStretchItSwamChanged)
{
    // The creature swims a route of pieces 0..4 and is on piece 2 when the new route comes.
    // Routes are written as piece numbers; 9 stands for a piece of another tile.
    struct Case {
        const char* name;
        std::vector<int> route;
        bool startsOver;   // fades out and goes back to the start
        std::size_t kept;  // pieces of the route it keeps
    };
    const std::vector<Case> cases = {
        {"the same route", {0, 1, 2, 3, 4}, false, 5},
        {"longer ahead", {0, 1, 2, 3, 4, 5}, false, 6},
        {"cut ahead", {0, 1, 2}, false, 3},
        {"cut before its piece", {0, 1}, true, 2},
        {"changed behind it", {0, 9, 2, 3, 4}, true, 5},
        {"changed on its piece", {0, 1, 9, 3}, true, 4},
        {"one piece", {0}, true, 0},
        {"none", {}, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileAgent& a = MakeAgent();
        a.SetPath(Route(5));
        SwimTo(2, 0.5f);
        ASSERT_FALSE(a.IsResetting());
        std::vector<GameTilePath*> route;
        for (const int k : c.route) {
            route.push_back(k == 9 ? spare : pieces[static_cast<std::size_t>(k)]);
        }
        const float progress = a.TileProgress();
        a.SetPath(route);
        EXPECT_EQ(a.CurrentPath().size(), c.kept);
        EXPECT_EQ(a.IsResetting(), c.startsOver);
        EXPECT_EQ(a.IsMovementBlocked(), c.startsOver);
        Step();
        if (c.startsOver) {
            EXPECT_FLOAT_EQ(a.TileProgress(), progress) << "held while it fades out";
            Step(32);
            EXPECT_EQ(Visible(), c.kept > 0) << "back at the start, or gone without a route";
            EXPECT_EQ(trail->IsPlaying(), c.kept > 0);
            if (c.kept > 0) {
                EXPECT_EQ(a.CurrentPathIndex(), 0);
            }
        } else {
            EXPECT_GT(a.TileProgress(), progress) << "swims on";
            EXPECT_EQ(a.CurrentPathIndex(), 2);
        }
        scene.DestroyImmediate(a.GetNode());
    }
}

TEST_F(TileAgentTest, OnItsFirstPieceALostRouteStopsItWhereItIs)
{
    settings._fadeDuration = 0.125f;  // faded in while still on its first piece
    TileAgent& a = MakeAgent();
    a.SetPath(Route(4));
    Step(10);
    ASSERT_FALSE(a.IsResetting());
    ASSERT_EQ(a.CurrentPathIndex(), 0);
    const glm::vec3 where = a.GetNode().Position();
    a.SetPath(Route(1));
    EXPECT_FALSE(a.IsResetting());
    EXPECT_TRUE(a.CurrentPath().empty());
    Step(64);
    ExpectNear(a.GetNode().Position(), where, "stopped");
    EXPECT_TRUE(Visible());
    // The next route puts it back at the start.
    a.SetPath(Route(4));
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    EXPECT_FLOAT_EQ(a.TileProgress(), TileAgent::StartProgress);
    EXPECT_FLOAT_EQ(a.Opacity(), 0.0f);
}

TEST_F(TileAgentTest, ARouteChangeDuringAResetIsTakenByTheReset)
{
    TileAgent& a = MakeAgent();
    a.SetPath(Route(5));
    SwimTo(2, 0.5f);
    a.SetPath(Route(2));  // starts over
    a.SetPath(Route(4));  // arrives during the fade-out
    EXPECT_EQ(a.CurrentPath().size(), 4u);
    Step(33);
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    a.SetPath(Route(1));  // during the fade-in: the reset keeps going, without a route
    EXPECT_TRUE(a.CurrentPath().empty());
    Step(64);
    EXPECT_FALSE(a.IsResetting());
}

TEST_F(TileAgentTest, AQuickCreatureThatArrivesWhileFadingInStillStartsOver)
{
    settings._speed = 4.0f;  // two pieces in the half second of its fade-in
    TileAgent& a = MakeAgent();
    a.SetPath(Route(2));
    Step(32);
    ASSERT_FLOAT_EQ(a.TileProgress(), 1.0f);
    ASSERT_FALSE(a.IsResetting()) << "arrived at the end and the fade-in is over";
    Step();
    EXPECT_TRUE(a.IsResetting()) << "fades out from the end";
    Step(32);
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    EXPECT_FLOAT_EQ(a.TileProgress(), TileAgent::StartProgress);
}

TEST_F(TileAgentTest, SwitchingOffStopsAResetAndHidesIt)
{
    TileAgent& a = MakeAgent();
    a.SetPath(Route(4));
    Step(4);
    a.SetActive(false);
    EXPECT_FALSE(a.IsResetting());
    EXPECT_FALSE(Visible());
    EXPECT_FALSE(trail->IsPlaying());
    EXPECT_TRUE(a.CurrentPath().empty());
    EXPECT_EQ(a.CurrentPathIndex(), 0);
    EXPECT_FLOAT_EQ(a.TileProgress(), 0.0f);
    a.SetPath(Route(4));  // an inactive creature still takes a route but does not swim it
    const glm::vec3 where = a.GetNode().Position();
    Step(64);
    ExpectNear(a.GetNode().Position(), where, "an inactive creature does not swim");
}

}  // namespace
}  // namespace tuko
