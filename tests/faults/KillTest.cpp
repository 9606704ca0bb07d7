// The whole game killed at random moments while it plays the campaign, restarted each time from
// the same data folder, as a phone that runs out of battery or an OS that reclaims the app would.
#include <gtest/gtest.h>

#include <random>

#include "tests/faults/GameRun.h"

namespace tuko::faults {
namespace {

TEST(WholeGameKilled, ProgressNeverShrinksAndTheCampaignStillRunsToTheEnd)
{
    ScratchFolder scratch("kill");
    if (!HasCampaign(TUKO_PATH, scratch.Path())) {
        GTEST_SKIP() << "this game has no --campaign driver yet";
    }
    const fs::path data = scratch.Path() / "data";
    const std::vector<std::string> campaign{"--headless", "--autoplay", "--campaign", "--data-dir", data.string()};

    // Kills early in a run (start-up, the first save) as well as in the middle of play.
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> delayMs(30, 3000);
    Progress kept;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        {
            GameRun game(TUKO_PATH, campaign, scratch.Path());
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            game.Kill();
        }
        const Progress now = ReadProgress(data);
        ASSERT_TRUE(now.whole) << "the preference file is not one whole saved version: " << now.problem;
        for (const std::string& id : Missing(kept.completedLevels, now.completedLevels)) {
            ADD_FAILURE() << "level " << id << " was completed before the kill and is lost";
        }
        for (const std::string& id : Missing(kept.collectedItems, now.collectedItems)) {
            ADD_FAILURE() << "the item of world " << id << " was collected before the kill and is lost";
        }
        kept = now;
    }
    EXPECT_FALSE(kept.completedLevels.empty()) << "no round got as far as solving a level";

    GameRun last(TUKO_PATH, campaign, scratch.Path());
    const GameRun::Ending ending = last.Wait(std::chrono::minutes(10));
    EXPECT_TRUE(ending.exited && ending.status == 0) << "the campaign did not run to its end\n" << last.Out() << last.Err();
    const Progress final = ReadProgress(data);
    ASSERT_TRUE(final.whole) << final.problem;
    EXPECT_TRUE(Missing(kept.completedLevels, final.completedLevels).empty());
    EXPECT_TRUE(Missing(kept.collectedItems, final.collectedItems).empty());
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("prefs.corrupt"), std::string::npos)
            << "a start found the file damaged and set it aside: " << entry.path();
    }
}

}  // namespace
}  // namespace tuko::faults
