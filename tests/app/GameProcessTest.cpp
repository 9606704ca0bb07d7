#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/GameProcess.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Texture.h"

namespace tuko {
namespace {

using namespace apptest;

// Counts the pixels of a box (centre and size in pixels, y down from the top) that pass a test.
template <class Test>
int CountIn(const engine::Texture& picture, int cx, int cy, int w, int h, Test test)
{
    int count = 0;
    const auto& pixels = picture.Pixels();
    for (int y = std::max(0, cy - h / 2); y < std::min(picture.Height(), cy + h / 2); ++y) {
        for (int x = std::max(0, cx - w / 2); x < std::min(picture.Width(), cx + w / 2); ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width()) + static_cast<std::size_t>(x)) * 4;
            count += test(pixels[i], pixels[i + 1], pixels[i + 2]) ? 1 : 0;
        }
    }
    return count;
}

// The interface's colours: the deep blue of panels and round buttons, the white of their icons
// and the warm yellow of the main buttons and cheers. The sea and the island are none of them.
bool Navy(int r, int g, int b) { return r + g + b < 260 && b > r + 25; }
bool White(int r, int g, int b) { return r > 225 && g > 225 && b > 225; }
bool Yellow(int r, int g, int b) { return r > 200 && g > 140 && b < 130; }

TEST_F(GameProcess, ASolvedLevelIsKeptAndTheNextStartContinuesAfterIt)
{
    Process levels = Cli({"levels"});
    ASSERT_EQ(levels.Wait(), 0) << levels.Err();
    const std::vector<int> order = Matches(levels.Out(), R"re("id":(-?\d+))re");
    ASSERT_GE(order.size(), 2u);

    Process first = Tuko({"--headless", "--autoplay", "--level", std::to_string(order[0]), "--data-dir", data.string()});
    ASSERT_EQ(first.Wait(), 0) << first.Err();

    Process show = Cli({"prefs", "show", "--data-dir", data.string()});
    ASSERT_EQ(show.Wait(), 0) << show.Err();
    EXPECT_NE(show.Out().find(R"("CompletedLevels":{"type":"string","value":")" + std::to_string(order[0]) + "\"}"), std::string::npos)
        << show.Out();

    // Plain start, played by hints: it picks up at the next level and is stopped there.
    Process second = Tuko({"--headless", "--autoplay", "--data-dir", data.string()});
    const auto end = Clock::now() + std::chrono::seconds(60);
    std::vector<int> played;
    while (played.empty() && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        played = Matches(second.Out(), R"(playing level (-?\d+))");
    }
    second.Kill();
    ASSERT_FALSE(played.empty()) << second.Err();
    EXPECT_EQ(played.front(), order[1]);
}

TEST_F(GameProcess, KilledAtAnyMomentThePreferenceFileStaysWholeAndKeepsEveryCompletion)
{
    std::mt19937 random(20261224u);
    std::uniform_int_distribution<int> delayMs(50, 2500);
    const fs::path prefs = data / "prefs";
    std::set<std::string> kept;
    for (int round = 0; round < 24; ++round) {
        Process game = Tuko({"--headless", "--autoplay", "--all", "--data-dir", data.string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        game.Kill();

        std::string problem;
        const std::set<std::string> now = CompletedIn(prefs, problem);
        ASSERT_EQ(problem, "") << "round " << round << ": the file is not one whole saved version";
        // A level is announced only after the one before it was solved and recorded.
        const std::vector<int> played = Matches(game.Out(), R"(playing level (-?\d+))");
        for (std::size_t i = 0; i + 1 < played.size(); ++i) {
            kept.insert(std::to_string(played[i]));
        }
        for (const std::string& id : kept) {
            EXPECT_TRUE(now.count(id)) << "round " << round << ": level " << id << " was completed before the kill and is lost";
        }
        kept.insert(now.begin(), now.end());
    }
    EXPECT_FALSE(kept.empty()) << "no round got as far as solving a level";
}

// Typed-in options the game cannot use: one line, the usage exit status, and no hang.
TEST_F(GameProcess, BadOptionsAreRefusedWithOneLine)
{
    const std::vector<std::string> level = {"--headless", "--autoplay", "--seed", "abc", "--width", "4", "--height", "4"};
    const std::string layout = "2111113111114111113141112";
    struct Case {
        std::vector<std::string> extra;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--layout", layout, "--hidden", "1000"}, "--hidden"},
        {{"--layout", layout, "--extra", "100"}, "--extra"},
        {{"--layout", std::string(25, '0')}, "no tiles"},
        {{"--layout", layout, "--paths", "4"}, "--paths"},
        {{"--layout", layout, "--paths", "0"}, "at least one waterway"},
        {{"--layout", "21"}, "--layout"},
        {{"--layout", layout, "--data-dir"}, "--data-dir"},
        // Fits the board, but the last end cell is walled off by empty cells: no route exists.
        {{"--layout", "2111111111111110000000002", "--paths", "1"}, "the level of seed \"abc\" cannot be routed"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = level;
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Process game = Tuko(args);
        const int exit = game.Wait(std::chrono::seconds(10));
        const std::string err = game.Err();
        EXPECT_EQ(exit, 2) << c.mentions << ": " << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_EQ(game.Out(), "");
    }
    Process unknown = Tuko({"--headless", "--autoplay", "--level", "999999", "--data-dir", data.string()});
    EXPECT_EQ(unknown.Wait(std::chrono::seconds(10)), 2) << unknown.Err();
}

// Window and text options start the game (the test scenes live in tuko-sandbox). The game shows
// itself by keeping the player's file.
TEST_F(GameProcess, WindowOptionsStartTheGameNotASandbox)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "600x800"},
        {"--safe-area", "0,44,0,34"},
        {"--font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    };
    for (const auto& options : cases) {
        fs::remove_all(data);
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", data.string()};
        args.insert(args.end(), options.begin(), options.end());
        Process game = Tuko(args);
        EXPECT_EQ(game.Wait(), 0) << options[0] << ": " << game.Err();
        EXPECT_TRUE(fs::exists(data / "prefs")) << options[0] << " did not start the game";
    }
}

TEST_F(GameProcess, PrefsShowRefusesAMissingOrDamagedFile)
{
    Process missing = Cli({"prefs", "show", "--data-dir", data.string()});
    EXPECT_EQ(missing.Wait(), 2);
    EXPECT_NE(missing.Err().find("no preference file"), std::string::npos) << missing.Err();

    engine::PreferenceStore store(data / "prefs");
    store.SetInt("BatterySaver", 1);
    store.SetFloat("MusicVolume", 0.25f);
    store.SetString("Language", "Eng\"lish");
    ASSERT_TRUE(store.Save());
    Process shown = Cli({"prefs", "show", "--data-dir", data.string()});
    EXPECT_EQ(shown.Wait(), 0) << shown.Err();
    EXPECT_EQ(shown.Out(), R"({"BatterySaver":{"type":"int","value":1},"Language":{"type":"string","value":"Eng\"lish"},)"
                           R"("MusicVolume":{"type":"float","value":0.25}})"
                           "\n");

    const std::string whole = Slurp(data / "prefs");
    std::ofstream(data / "prefs", std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() / 2);
    Process damaged = Cli({"prefs", "show", "--data-dir", data.string()});
    EXPECT_EQ(damaged.Wait(), 2);
    EXPECT_NE(damaged.Err().find("damaged"), std::string::npos) << damaged.Err();
    EXPECT_EQ(Slurp(data / "prefs"), whole.substr(0, whole.size() / 2)) << "show only reads";
}

// The select screens open straight on their hubs, drawn: warm sand-coloured tiles stand in the
// middle of the sea, which is blue through and through.
TEST_F(GameProcess, TheSelectScreensOpenOnTheirHubs)
{
    const struct {
        std::vector<std::string> args;
        const char* name;
    } screens[] = {
        {{"--open", "world-select"}, "world select"},
        {{"--open", "level-select", "--world", "1"}, "level select"},
    };
    for (const auto& screen : screens) {
        const fs::path shot = folder.Path() / "shot.png";
        fs::remove(shot);
        std::vector<std::string> args = {"--screenshot", shot.string(), "--data-dir", data.string()};
        args.insert(args.end(), screen.args.begin(), screen.args.end());
        Process game = Tuko(args);
        ASSERT_EQ(game.Wait(), 0) << screen.name << ": " << game.Err();
        const auto picture = engine::Texture::LoadFile(shot.string());
        ASSERT_TRUE(picture) << screen.name;
        int warm = 0;
        const auto& pixels = picture->Pixels();
        for (int y = picture->Height() / 4; y < picture->Height() * 3 / 4; y += 4) {
            for (int x = 0; x < picture->Width(); x += 4) {
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->Width()) + static_cast<std::size_t>(x)) * 4;
                warm += pixels[i] > pixels[i + 2] + 20 ? 1 : 0;
            }
        }
        // A tile of the hub covers a few hundred of these samples.
        EXPECT_GT(warm, 200) << screen.name << " shows no island";
    }

    // Played from its hub, a level comes back completed and opens the next along the path.
    for (const std::string expected : {"101", "102"}) {
        Process game = Tuko({"--open", "level-select", "--world", "1", "--autoplay", "--headless", "--data-dir", data.string()});
        ASSERT_EQ(game.Wait(), 0) << game.Err();
        EXPECT_NE(game.Out().find("playing level " + expected + " from its hub"), std::string::npos) << game.Out();
        std::string problem;
        EXPECT_TRUE(CompletedIn(data / "prefs", problem).count(expected)) << problem;
    }

    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } refused[] = {
        {{"--open", "harbour"}, "--open"},
        {{"--open", "story:Prologue"}, "story:GROUP"},
        {{"--open", "title", "--level", "101"}, "--open"},
        {{"--open", "level-select"}, "--world"},
        {{"--world", "1"}, "--world"},
        {{"--open", "world-select", "--level", "101"}, "--open"},
        {{"--open", "level-select", "--world", "99"}, "no world 99"},
        {{"--open", "world-select", "--autoplay"}, "--autoplay"},
        {{"--open", "pause", "--autoplay"}, "--autoplay"},
        {{"--open", "settings", "--level", "101"}, "--open settings"},
        {{"--open", "victory", "--all"}, "--all"},
        {{"--open", "game", "--level", "999999"}, "no level 999999"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> args = {"--headless", "--frames", "3", "--data-dir", data.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Process game = Tuko(args);
        EXPECT_EQ(game.Wait(std::chrono::seconds(20)), 2) << c.mentions;
        const std::string err = game.Err();
        EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

// A plain start opens on the title. Tapped as a player would, the first run tells the intro and
// goes through the whole lesson (tapping where it points) and its victory to the first island's
// hub, whose own tutorial waits for a level to be chosen; from then on the title leads straight
// to world selection. Back from there reaches the title and its quit question, and yes ends the
// game cleanly.
TEST_F(GameProcess, TheTitleLeadsThroughTheIntroAndTheLessonOnlyOnTheFirstRunAndBackOutToQuit)
{
    const std::string backOut = "screen Title\nscreen Quit\n";
    const std::string throughIntro =
        "screen Controls\nscreen Title\nscreen Story\nscreen Tutorial\nscreen Victory\nscreen LevelSelect\n";
    const std::string straight = "screen Controls\nscreen Title\nscreen WorldSelect\n" + backOut;
    const struct {
        bool tutorialDone;
        const std::string& screens;
    } runs[] = {
        {false, throughIntro},  // a fresh data folder
        {false, straight},      // the same folder again: the lesson was marked done
        {true, straight},
    };
    for (const auto& run : runs) {
        if (run.tutorialDone) {
            engine::PreferenceStore store(data / "prefs");
            store.SetInt("HasCompletedTutorial", 1);
            ASSERT_TRUE(store.Save());
        }
        Process game = Tuko({"--headless", "--autoplay", "--open", "title", "--data-dir", data.string()});
        ASSERT_EQ(game.Wait(std::chrono::seconds(60)), 0) << game.Err();
        EXPECT_EQ(game.Out(), run.screens);
        engine::PreferenceStore stored(data / "prefs");
        EXPECT_EQ(stored.GetInt("HasCompletedTutorial", 0), 1);
    }
}

// Each deep link reaches its screen through the real ones and draws it whole: the game with its
// round buttons at the bottom (pause between eye and hint, clear of the characters' windows in
// the top corners), pause and victory over the board, settings with its back button. Boxes are
// at the places the screens lay them out, for a phone upright and a landscape desktop.
struct Region {
    int x, y, w, h;
    bool (*test)(int, int, int);
    int atLeast;
    const char* what;
};
struct DeepLinkCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<Region> regions;
};

void PrintTo(const DeepLinkCase& link, std::ostream* out) { *out << link.name; }

class DeepLink : public GameProcess, public ::testing::WithParamInterface<DeepLinkCase> {};

TEST_P(DeepLink, DrawsItsScreen)
{
    const DeepLinkCase& link = GetParam();
    const fs::path shot = folder.Path() / "link.png";
    std::vector<std::string> args = {"--screenshot", shot.string(), "--data-dir", data.string()};
    args.insert(args.end(), link.args.begin(), link.args.end());
    Process game = Tuko(args);
    ASSERT_EQ(game.Wait(std::chrono::seconds(300)), 0) << game.Err();
    const auto picture = engine::Texture::LoadFile(shot.string());
    ASSERT_TRUE(picture);
    for (const Region& r : link.regions) {
        EXPECT_GE(CountIn(*picture, r.x, r.y, r.w, r.h, r.test), r.atLeast) << r.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DeepLink,
    ::testing::Values(
        DeepLinkCase{"game",
                     {"--open", "game", "--level", "101"},
                     {{270, 884, 70, 70, Navy, 800, "pause face"},
                      {270, 884, 40, 40, White, 150, "pause bars"},
                      {76, 884, 90, 90, Navy, 1500, "eye face"},
                      {464, 884, 90, 90, Navy, 1500, "hint face"},
                      {270, 70, 180, 80, Navy, 5000, "level panel"}}},
        DeepLinkCase{"game_landscape",
                     {"--open", "game", "--level", "101", "--size", "1280x720"},
                     {{640, 644, 70, 70, Navy, 800, "pause face"}, {640, 644, 40, 40, White, 150, "pause bars"}}},
        DeepLinkCase{"pause",
                     {"--open", "pause", "--level", "101"},
                     {{270, 470, 280, 60, Yellow, 8000, "resume button"}, {270, 350, 300, 40, White, 300, "paused title"}}},
        DeepLinkCase{"victory",
                     {"--open", "victory", "--level", "101"},
                     {{270, 470, 420, 160, Navy, 20000, "cheer panel"}, {270, 470, 420, 100, Yellow, 300, "cheer"}}},
        DeepLinkCase{"settings",
                     {"--open", "settings"},
                     {{64, 64, 70, 70, Navy, 1500, "back button"}, {260, 340, 340, 20, Yellow, 3000, "music slider"}}}),
    [](const ::testing::TestParamInfo<DeepLinkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuko
