#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/CampaignLines.h"
#include "tests/app/GameProcess.h"

namespace tuko {
namespace {

using namespace apptest;
using Lines = std::vector<std::string>;

// The campaign on a fresh folder through the first world, then continued from what that run
// kept: the second run starts where the first stopped, collects the world's item, reads its
// story and plays on into the next world, solving nothing twice.
TEST_F(GameProcess, TheCampaignPlaysTheFirstWorldAndContinuesFromTheStoredProgress)
{
    Process first = Tuko({"--headless", "--autoplay", "--campaign", "--until", "112", "--data-dir", data.string()});
    ASSERT_EQ(first.Wait(std::chrono::seconds(180)), 0) << first.Err() << first.Out();
    const std::string out = first.Out();
    EXPECT_EQ(CampaignRoad(out), ThroughTheIntro() + LevelsSolved(1, 1, 12)) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(\nframes \d+, worst logic frame [0-9.]+ ms.*\n$)"))) << out;
    std::string problem;
    const std::set<std::string> kept = CompletedIn(data / "prefs", problem);
    for (int level = 101; level <= 112; ++level) {
        EXPECT_TRUE(kept.count(std::to_string(level))) << level << problem;
    }

    Process again = Tuko({"--headless", "--autoplay", "--campaign", "--until", "201", "--data-dir", data.string()});
    ASSERT_EQ(again.Wait(std::chrono::seconds(180)), 0) << again.Err() << again.Out();
    // The lesson is done, so the title leads straight to the world hub.
    const Lines continued = {"screen Title",      "screen WorldSelect", "item 1 collected", "screen Story",
                             "story EndOfWorld1", "screen WorldSelect", "level 201 solved"};
    EXPECT_EQ(CampaignRoad(again.Out()), continued) << again.Out();
}

// The slowest frames follow the summary, slowest first, led by the worst it names.
TEST_F(GameProcess, TheCampaignListsItsSlowestFramesAfterTheSummary)
{
    Process game = Tuko({"--headless", "--autoplay", "--campaign", "--until", "101", "--slow-frames", "3", "--data-dir", data.string()});
    ASSERT_EQ(game.Wait(std::chrono::seconds(180)), 0) << game.Err() << game.Out();
    const std::string out = game.Out();
    std::smatch summary;
    ASSERT_TRUE(std::regex_search(out, summary, std::regex(R"(\nframes \d+, worst logic frame ([0-9.]+) ms \(frame (\d+), on (\w+)\).*\n)"))) << out;
    const std::string listed = summary.suffix();
    const std::regex slow(R"(  slow frame (\d+): ([0-9.]+) ms on (\w+)\n)");
    std::vector<double> times;
    for (auto it = std::sregex_iterator(listed.begin(), listed.end(), slow); it != std::sregex_iterator(); ++it) {
        if (times.empty()) {
            EXPECT_EQ((*it)[1], summary[2].str()) << out;
            EXPECT_EQ((*it)[2], summary[1].str()) << out;
            EXPECT_EQ((*it)[3], summary[3].str()) << out;
        }
        times.push_back(std::stod((*it)[2]));
    }
    EXPECT_EQ(times.size(), 3u) << out;
    EXPECT_TRUE(std::is_sorted(times.rbegin(), times.rend())) << out;
}

// A small phone and a landscape window: hub tiles are dragged into reach, and a hinted tile
// under a character's window is brought out by turning the island (the second world's first
// board has one on the small phone).
TEST_F(GameProcess, TheCampaignReachesEveryTileOnASmallPhoneAndInLandscape)
{
    const struct {
        const char* size;
        const char* until;
    } screens[] = {{"360x640", "201"}, {"960x540", "103"}};
    for (const auto& screen : screens) {
        const fs::path folder = data / screen.size;
        Process game = Tuko({"--headless", "--autoplay", "--campaign", "--size", screen.size, "--until", screen.until, "--data-dir", folder.string()});
        ASSERT_EQ(game.Wait(std::chrono::seconds(180)), 0) << screen.size << ": " << game.Err();
        const Lines road = CampaignRoad(game.Out());
        ASSERT_FALSE(road.empty()) << screen.size;
        EXPECT_EQ(road.back(), "level " + std::string(screen.until) + " solved") << screen.size << "\n" << game.Out();
    }
}

TEST_F(GameProcess, TheCampaignRefusesWhatItCannotDoAndSaysWhereItGotStuck)
{
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } refused[] = {
        {{"--campaign"}, "--campaign"},
        {{"--autoplay", "--campaign", "--level", "101"}, "--campaign"},
        {{"--autoplay", "--campaign", "--open", "world-select"}, "--campaign"},
        {{"--autoplay", "--until", "101"}, "--until"},
        {{"--autoplay", "--slow-frames", "3"}, "--slow-frames"},
        {{"--autoplay", "--campaign", "--slow-frames", "0"}, "--slow-frames"},
        {{"--autoplay", "--campaign", "--until", "9999"}, "no level 9999"},
        {{"--autoplay", "--campaign", "--until", "x"}, "--until"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Process game = Tuko(args);
        EXPECT_EQ(game.Wait(std::chrono::seconds(20)), 2) << c.mentions;
        const std::string err = game.Err();
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }

    // On a screen too small for a thumb to reach the hub's tiles the run cannot go on: it says
    // so, on which screen, and fails.
    Process cramped = Tuko({"--headless", "--autoplay", "--campaign", "--size", "64x64", "--data-dir", data.string()});
    EXPECT_EQ(cramped.Wait(std::chrono::seconds(120)), 1) << cramped.Out();
    EXPECT_TRUE(std::regex_search(cramped.Err(), std::regex("the campaign stopped on the (WorldSelect|LevelSelect) screen: .+")))
        << cramped.Err();
}

}  // namespace
}  // namespace tuko
