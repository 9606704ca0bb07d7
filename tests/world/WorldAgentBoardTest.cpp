/*
 * Runs the creatures on a real generated board, from their hidden start to their removal, and
 * checks that routes in the water avoid the board's objects. SetUp chooses the rewards the board
 * falls back on, attaches a WorldAgentHost that links the board to the controller, and then
 * prepares a level. From there the tests drive only the board and read the controller to see what
 * the creatures do.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"
#include "progression/themes/AllowedRewardsData.h"
#include "tests/board/BoardFixture.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentHost.h"

namespace tuko {
namespace {

// A real board whose drawn rewards bring gulls, a turtle and rocks, with the creatures driven
// through the board's hook as in the game.
class WorldAgentBoardTest : public test::BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        MakeStage("A");
        rewards.entries = {_library->Reward("A", "a_gulls"), _library->Reward("C", "c_turtles"), _library->Reward("A", "a_sea_rocks")};
        for (const ThemeRewardData* reward : rewards.entries) {
            ASSERT_NE(reward, nullptr);
        }
        Board().fallbackRewards = &rewards;
        controller = &_scene->CreateNode("World Agents").Add<WorldAgentController>();
        controller->settings._maxSimultaneousFlyingAgents = 2;
        controller->settings._maxSimultaneousWaterAgents = 1;
        host = std::make_unique<WorldAgentHost>(*controller);
        Board().worldAgents = host.get();
        // Comes last, so the rewards and the host are already in place when the board is prepared.
        Prepare(LevelById(305));
    }
    void TearDown() override
    {
        // The board holds a plain pointer to the host, so it is cleared before the base fixture
        // takes the board down.
        Board().worldAgents = nullptr;
        BoardFixture::TearDown();
    }

    AllowedRewardsData rewards;
    WorldAgentController* controller = nullptr;
    std::unique_ptr<WorldAgentHost> host;
};

TEST_F(WorldAgentBoardTest, CreaturesSetOffWhenTheBoardIsUpAndLeaveWithIt)
{
    Board().StartBoard();
    EXPECT_EQ(controller->FlyingAgents().size(), 2u);
    ASSERT_EQ(controller->WaterAgents().size(), 1u);
    WorldAgent* turtle = controller->WaterAgents()[0];
    EXPECT_FALSE(turtle->IsTravelling());  // hidden while the board rises
    EXPECT_FALSE(controller->IsActive());

    // The cap keeps a board that never finishes rising from hanging the test; the checks below
    // then fail instead.
    for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
        Step();
    }
    Step(2);
    EXPECT_TRUE(controller->IsActive());
    EXPECT_TRUE(controller->FlyingAgents()[0]->IsTravelling());
    EXPECT_GT(turtle->CurrentPath().size(), 10u) << "the turtle found its way around the island";
    StepSeconds(1.0f);

    bool stopped = false;
    Board().Stop([&stopped] { stopped = true; }, true);
    Step(3);
    // The fallback of 1 matters: if no fade had begun, the property would be unset, read as 1 and
    // fail the next check.
    const float opacity = turtle->Renderer()->PropertyBlock().GetFloat(engine::ShaderIds::Opacity, 1.0f);
    EXPECT_LT(opacity, 1.0f);
    EXPECT_GT(opacity, 0.0f);
    for (int i = 0; i < 600 && !stopped; ++i) {
        Step();
    }
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(controller->IsActive());
    EXPECT_TRUE(controller->FlyingAgents().empty());
    EXPECT_TRUE(controller->WaterAgents().empty());
    Step();
    EXPECT_TRUE(Stage().tileHolder->Parent()->GetAllInChildren<WorldAgent>(true).empty());
}

TEST_F(WorldAgentBoardTest, SwimmersAroundARealBoardKeepClearOfItsObjects)
{
    StartAndShow();
    ASSERT_FALSE(Board().ThemeObjectMap().Empty());
    const WorldAgent& turtle = *controller->WaterAgents()[0];
    const float size = static_cast<float>(Stage().boardSettings.TileSize);
    int routes = 0;
    for (int seed = 1; seed <= 100; ++seed) {
        controller->Random() = RandomSource(seed);
        const std::vector<glm::vec3> path = controller->GetPath(turtle);
        routes += path.empty() ? 0 : 1;
        for (const glm::vec3& p : path) {
            // Undoes the board's offset and tile size, because the object map is keyed by cell and
            // the path is in world units.
            const glm::vec3 local = (p - Board().TileOffset()) / size;
            const HexCoordinates cell = HexCoordinates::Position3DToCoordinates({local.x, local.y, local.z});
            ASSERT_FALSE(Board().ThemeObjectMap().Contains(cell)) << "seed " << seed << " at " << cell.ToString();
        }
    }
    // A seed may give no route, and an empty path passes the loop unchecked. More than half must
    // therefore yield one.
    EXPECT_GT(routes, 50);
}

}  // namespace
}  // namespace tuko
