#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/CampaignLines.h"
#include "tests/app/GameProcess.h"

namespace tuko {
namespace {

using namespace apptest;
using Lines = std::vector<std::string>;

// The whole game as a player goes through it: every level of every world in hub order, each
// world's item and story, the ending and the title again, where the run ends. A second start
// on the finished folder has nothing left and ends at the title.
TEST_F(GameProcess, TheWholeCampaignReachesTheOutroAndTheTitle)
{
    Process game = Tuko({"--headless", "--autoplay", "--campaign", "--data-dir", data.string()});
    ASSERT_EQ(game.Wait(std::chrono::minutes(10)), 0) << game.Err() << game.Out();
    Lines expected = ThroughTheIntro();
    for (int world = 1; world <= 5; ++world) {
        const std::string n = std::to_string(world);
        expected = expected + LevelsSolved(world, 1, 12) + Lines{"item " + n + " collected", "screen Story", "story EndOfWorld" + n};
        if (world < 5) {
            expected.push_back("screen WorldSelect");
        }
    }
    expected = expected + Lines{"screen Story", "story Outro", "screen Title"};
    EXPECT_EQ(CampaignRoad(game.Out()), expected) << game.Out();

    Process again = Tuko({"--headless", "--autoplay", "--campaign", "--data-dir", data.string()});
    ASSERT_EQ(again.Wait(std::chrono::seconds(60)), 0) << again.Err();
    EXPECT_EQ(CampaignRoad(again.Out()), Lines{"screen Title"}) << again.Out();
}

// In a window the taps go through the window's own touch queue, as a finger's would, on a clock
// that runs in real time.
TEST_F(GameProcess, InAWindowTheCampaignTapsThroughTheTouchScreen)
{
    Process game = Tuko({"--autoplay", "--campaign", "--until", "101", "--data-dir", data.string()});
    ASSERT_EQ(game.Wait(std::chrono::minutes(3)), 0) << game.Err() << game.Out();
    EXPECT_EQ(CampaignRoad(game.Out()), ThroughTheIntro() + LevelsSolved(1, 1, 1)) << game.Out();
}

}  // namespace
}  // namespace tuko
