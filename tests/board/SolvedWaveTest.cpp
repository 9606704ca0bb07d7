// A solved board: the wave, Finished, and the camera's way home when the board is taken down.
#include <cmath>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko::test {
namespace {

// Each case gives a level, its tile count and how many tiles are already moving when Finished is
// raised. On the board of seven tiles that is 3, on a single tile it is that one.
TEST_F(BoardFlow, FinishedComesHalfWayThroughTheFirstWave)
{
    struct Case {
        LevelParameters level;
        std::size_t tiles;
        std::size_t bumpedAtFinished;
    };
    const Case cases[] = {
        {TinyLevel("1", 0, 0, 0), 1, 1},
        {TinyLevel("021111012", 2, 2, 1), 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        // The fixture has already set up once for the test, so each case takes that stage down and
        // builds a new one. The tile duration has to be changed after MakeStage and before the
        // wave starts.
        TearDown();
        SetUp();
        MakeStage();
        Stage().boardSettings.TileMoveDuration = 30.0f;  // every bump still running when counted
        Prepare(c.level, false);
        StartAndShow();
        ASSERT_EQ(Board().GameTileMap().Count(), c.tiles);
        std::size_t bumped = 0;
        int finished = 0;
        // The tiles are counted inside the callback because the wave goes on afterwards and would
        // bump more of them.
        const auto onFinished = Board().Finished.Subscribe([&] {
            ++finished;
            for (const auto& [cell, tile] : Board().GameTileMap()) {
                bumped += engine::IsTweening(tile->GetNode()) ? 1 : 0;
            }
        });
        Board().OnGameSolved();
        // Long enough for two waves and the pause between them, so a Finished raised again by the
        // second wave would be counted.
        StepSeconds(Stage().boardSettings.SolvedAnimationDuration * 2.0f + Stage().boardSettings.SolvedAnimationRepeatInterval);
        EXPECT_EQ(finished, 1) << "raised once, though the wave repeats";
        EXPECT_EQ(bumped, c.bumpedAtFinished);
    }
}

// Each pick is a world index and a level index within it. The level is played through by swapping
// hinted tiles, and then has to reach Finished without further input.
TEST_F(BoardFlow, FollowingHintsSolvesCatalogueLevelsToFinished)
{
    const auto& worlds = Catalogue().worlds;
    ASSERT_GE(worlds.size(), 3u);
    const std::pair<int, int> picks[] = {{0, 0}, {0, 11}, {2, 6}, {4, 11}};
    for (const auto& [w, l] : picks) {
        const WorldData& world = worlds[static_cast<std::size_t>(w)];
        ASSERT_LT(static_cast<std::size_t>(l), world.levels.size());
        SCOPED_TRACE(world.levels[static_cast<std::size_t>(l)]->Id());
        TearDown();
        SetUp();
        MakeStage(world.theme, world.id);
        Prepare(world.levels[static_cast<std::size_t>(l)]->GetParameters());
        StartAndShow();
        int finished = 0;
        const auto onFinished = Board().Finished.Subscribe([&finished] { ++finished; });
        // The limit of 200 swaps turns hints that lead nowhere into a failed assertion below
        // instead of an endless loop. The argument alternates from swap to swap.
        for (int swaps = 0; swaps < 200 && !Controller().IsSolved(); ++swaps) {
            ASSERT_NE(SwapHinted(swaps % 2 == 0), nullptr);
        }
        ASSERT_TRUE(Controller().IsSolved());
        EXPECT_EQ(Board().ProcessPress(ScreenPoint(*Board().GameTileMap().At(0).second)), nullptr) << "solved boards ignore presses";
        // Steps only until Finished is raised, at most 600 times.
        for (int i = 0; i < 600 && finished == 0; ++i) {
            Step();
        }
        EXPECT_EQ(finished, 1);
        // Every waterway is whole, so every end piece plays its effect.
        for (const HexPathConstraint& constraint : Controller().PathConstraints()) {
            for (const HexCoordinates end : {constraint.Start, constraint.Goal}) {
                EXPECT_TRUE(EffectsOn(*TileAt(end)->TileInstance())) << end.ToString();
            }
        }
        // No callback is passed this time; the three seconds give the tiles time to leave, after
        // which the map has to be empty.
        Board().Stop(nullptr, true);
        StepSeconds(3.0f);
        EXPECT_EQ(Board().GameTileMap().Count(), 0u);
    }
}

// Stop reports done at once, while the camera still needs RaiseTime to get back. The solved
// animation counts as running until then, so done does not mean that the camera has arrived.
TEST_F(BoardFlow, TakingTheBoardDownDuringTheSolvedWaveBringsTheCameraHome)
{
    Prepare(LevelById(101));
    StartAndShow();
    Board().OnGameSolved();
    EXPECT_TRUE(Board().IsSolvedAnimationRunning());
    // Something swings the camera and rolls it; the roll never shows.
    Stage().cameraHolder->SetLocalPosition({1.0f, 2.0f, 0.0f});
    // The pose is set while the wave runs. One step later the roll of 12° must be gone, while the
    // offset and the other angles are left for Stop to undo.
    Stage().cameraHolder->SetLocalEulerAngles({30.0f, 20.0f, 12.0f});
    Stage().rotateHolder->SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    Step();
    EXPECT_NEAR(Stage().cameraHolder->LocalEulerAngles().z, 0.0f, 1e-3f);

    bool done = false;
    Board().Stop([&done] { done = true; }, false);
    EXPECT_TRUE(done);
    EXPECT_TRUE(Board().IsSolvedAnimationRunning()) << "until the camera is home";
    StepSeconds(Stage().boardSettings.RaiseTime + 0.1f);
    EXPECT_FALSE(Board().IsSolvedAnimationRunning());
    EXPECT_NEAR(glm::length(Stage().cameraHolder->LocalPosition()), 0.0f, 1e-4f);
    // Home for the camera holder is no offset, a pitch of 55° and no yaw; the rotate holder goes
    // back to no offset and no turn.
    const glm::vec3 euler = Stage().cameraHolder->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 55.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-2f);
    EXPECT_NEAR(glm::length(Stage().rotateHolder->LocalPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(std::fmod(Stage().rotateHolder->LocalEulerAngles().y + 360.0f, 360.0f), 0.0f, 1e-2f);

    // The next board starts cleanly, and the old wave never touches it.
    StartAndShow();
    // Two seconds' worth of frames give a leftover wave the chance to lift tiles of the new board,
    // which all have to rest at their initial height.
    Step(120);
    for (const auto& [c, tile] : Board().GameTileMap()) {
        EXPECT_NEAR(tile->GetNode().LocalPosition().y, tile->InitialPosition().y, 1e-4f);
    }
}

}  // namespace
}  // namespace tuko::test
