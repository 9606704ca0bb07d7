/*
 * Checks the minimum swap count, the verdict CheckLevel reaches on one fixed layout, and the exit
 * codes and messages of RunLevelCommand. The swap cases form a table fed to a parameterised test.
 * The CheckLevel tests share Board and vary the locked count, the step limit and the last
 * argument, which turns the tutorial check on.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "LevelCommands.h"

namespace tuko::tools {
namespace {

struct SwapCase {
    // Becomes part of the generated test name, so it must be unique and purely alphanumeric.
    const char* name;
    std::vector<std::pair<std::int32_t, std::int32_t>> cells;  // current pattern, wanted pattern
    int swaps;
};

class MinimumSwapsCases : public ::testing::TestWithParam<SwapCase> {};

TEST_P(MinimumSwapsCases, CountsTheFewestSwaps)
{
    EXPECT_EQ(MinimumSwaps(GetParam().cells), GetParam().swaps);
}

// A ring of n misplaced patterns costs n - 1 swaps, so the ring 1, 2, 3 needs two. Read as one
// ring of four, the 5s and 6s would cost three instead of two.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumSwapsCases,
    ::testing::Values(SwapCase{"Solved", {{5, 5}, {0, 0}}, 0},
                      SwapCase{"OnePair", {{5, 0}, {0, 5}, {7, 7}}, 1},
                      SwapCase{"ThreeCycle", {{1, 2}, {2, 3}, {3, 1}}, 2},
                      // two empty tiles are interchangeable: two separate pairs, not a 4-cycle
                      SwapCase{"EqualPatternsInterchangeable", {{5, 0}, {0, 5}, {6, 0}, {0, 6}}, 2},
                      // the same moves, but a greedy long cycle first would cost three swaps
                      SwapCase{"PrefersShortCycles", {{1, 2}, {2, 1}, {2, 3}, {3, 2}}, 2}),
    [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

LevelParameters Board(std::string seed, int paths, int locked)
{
    LevelParameters p;
    p.Seed = std::move(seed);
    p.Width = 4;
    p.Height = 4;
    // The literals join into 25 digits, five rows of five, because a size of 4 means five cells
    // each way. The digits 2, 3 and 4 each occur twice, one pair for each of three waterways.
    p.Layout = "21111" "13111" "11411" "11131" "41112";
    p.PathCount = paths;
    p.LockedTileCount = locked;
    return p;
}

TEST(CheckLevel, PlayableBoardPassesAndReportsItsFigures)
{
    const LevelCheck check = CheckLevel(Board("check", 3, 2), CheckLimits{}, false);
    // The streamed message is evaluated only on failure, so front() is not called when the check
    // passes.
    EXPECT_TRUE(check.Ok()) << check.failures.front();
    EXPECT_EQ(check.waterways, 3);
    EXPECT_EQ(check.lockedTiles, 2);
    EXPECT_GE(check.swapsNeeded, 2);
    EXPECT_GT(check.iterations, 0u);
}

TEST(CheckLevel, StepLimitFailsTheLevelInsteadOfHanging)
{
    CheckLimits limits;
    limits.maxSteps = 3;
    const LevelCheck check = CheckLevel(Board("check", 3, 0), limits, false);
    EXPECT_FALSE(check.routed);
    ASSERT_FALSE(check.Ok());
    EXPECT_NE(check.failures.front().find("does not route"), std::string::npos);
}

TEST(CheckLevel, BoardWithoutTheLessonFailsAsTutorial)
{
    // Three waterways scramble far more than two hinted swaps can repair.
    const LevelCheck check = CheckLevel(Board("check", 3, 2), CheckLimits{}, true);
    ASSERT_FALSE(check.Ok());
    EXPECT_NE(check.failures.back().find("tutorial:"), std::string::npos);
}

TEST(LevelCommands, BadDataIsReportedAndRefused)
{
    std::ostringstream out, err;
    EXPECT_EQ(RunLevelCommand({"validate", "--data", "/nonexistent/tuko"}, out, err), 2);
    EXPECT_NE(err.str().find("/nonexistent/tuko: no game data here (catalogue.toml is missing)"), std::string::npos) << err.str();
    EXPECT_EQ(RunLevelCommand({"suggest", "--preset", "9", "--seeds", "1"}, out, err), 2);
    // err still holds the first command's text, so this searches the output of both runs.
    EXPECT_NE(err.str().find("--preset: 9 is outside 1..6"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tuko::tools
