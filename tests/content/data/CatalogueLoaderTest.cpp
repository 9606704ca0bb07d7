/*
 * Writes a small, complete set of TOML data files into a temporary folder, loads it through
 * LoadCatalogue and checks either the catalogue built or the problems reported. Every test that
 * loads this set edits the texts in memory first, since Load writes them out and reads them back
 * in one go. The good data is read field by field, then a table of single edits each breaks one
 * rule and states the message, file and line expected. Two tests near the end leave the
 * catalogue's contents aside and check how the data folder itself is found, which involves the
 * working directory, an environment variable and the program's path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdlib.h>
#include <string>

#include <unistd.h>

#include "content/data/CatalogueLoader.h"
#include "content/data/DataFolder.h"

namespace tuko {
namespace {

namespace fs = std::filesystem;

// A small but complete data folder; each test replaces one file with a broken variant.
struct DataFolder {
    DataFolder()
    {
        // The test's name goes into the path so that tests do not share a folder. A parameterised
        // test's name holds a slash, as in "Reports.../MissingField", so the folder can be nested;
        // create_directories below makes the parents as well.
        dir = fs::temp_directory_path() / ("tuko-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached the destructor, and its old files would otherwise be
        // read along with the new ones.
        fs::remove_all(dir);
        fs::create_directories(dir / "worlds");
        files["themes.toml"] = R"(default_theme = "A"
[[themes]]
id = "A"
name = "ThemeHarbour"
decorations = [ { id = "grass", model = "grass", size = 1, weight = 3 } ]
rewards = [
  { id = "rocks", type = "WorldObjects", objects = ["sea_rock"] },
  { id = "snow", type = "ParticleSystem", particles = "snow" },
]
)";
        // The preset keys run from difficulty1 to difficulty6, while a level's difficulty runs
        // from 0 to 5. A width of 1 and a height of 1 mean 2 x 2 cells, hence the four digits of
        // the layout.
        std::string presets;
        for (int i = 1; i <= 6; ++i) {
            presets += "[difficulty" + std::to_string(i) +
                       "]\npath_count = 1\nextra_path_length = 0\nlocked_tiles = 0\nhidden_tiles = 0\n"
                       "width = 1\nheight = 1\nlayout = \"2112\"\n";
        }
        files["presets.toml"] = presets;
        files["catalogue.toml"] = R"(worlds = ["worlds/one.toml"]
[tutorial]
id = 1
seed = "tutorial"
difficulty = 0
path_count = 1
width = 1
height = 1
layout = "2112"

[world_hub]
tiles = [[0, 0]]
paths = []
)";
        // Level 101 leaves out the optional fields so that their defaults show, and level 102 sets
        // them all. Width 2 and height 2 give 3 x 3 cells, so both layouts have nine digits, one
        // written as three columns and the other as one text. A waterway is marked by a pair of
        // equal digits from 2 upwards: 101 has two 2s for its one waterway, 102 has two 2s and two
        // 3s for its two.
        files["worlds/one.toml"] = R"(id = 1
name = "One"
theme = "A"
story = "EndOfWorld1"
allowed_rewards = ["rocks"]
allowed_decorations = ["grass"]

[hub]
entry = [0, 0]
exit = [3, 0]
paths = [["entry", 101], [101, 102], [102, "exit"]]

[[levels]]
id = 101
seed = "first"
difficulty = 0
hub = [1, 0]
path_count = 1
width = 2
height = 2
layout = ["121", "111", "121"]

[[levels]]
id = 102
seed = "second"
difficulty = 3
hub = [2, 0]
path_count = 2
locked_tiles = 1
hidden_tiles = 1
extra_path_length = 1
tile_offset = [0.5, -0.25]
scale_offset = 0.1
path_length_offsets = [0, 1, -1]
width = 2
height = 2
layout = "223111311"
)";
    }
    // Also runs when a failed ASSERT leaves the test early, so the folder goes away then too.
    ~DataFolder() { fs::remove_all(dir); }

    CatalogueLoadResult Load()
    {
        for (const auto& [name, text] : files) {
            // The stream is a temporary, so it is flushed and closed at the end of this statement
            // and the whole text is on disk before LoadCatalogue opens the file.
            std::ofstream(dir / name) << text;
        }
        return LoadCatalogue(dir);
    }
    // Changes the first match alone, so the searched text must be long enough to hit the intended
    // place. A text that is not found fails the test, but ASSERT returns from this function and
    // not from the caller, which goes on with the data unchanged.
    void Replace(const std::string& file, const std::string& from, const std::string& to)
    {
        std::string& text = files[file];
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }

    fs::path dir;
    // Keyed by the path below dir, which is also where Load writes the text. A key in a new
    // subfolder needs that folder created first, as the constructor does for worlds.
    std::map<std::string, std::string> files;
};

TEST(CatalogueLoader, ReadsGoodDataWithDefaultsAndHub)
{
    DataFolder data;
    const CatalogueLoadResult result = data.Load();
    // Has to be an ASSERT: the next line dereferences the catalogue, which is null when loading
    // failed.
    ASSERT_TRUE(result.Ok()) << result.Report();
    const GameCatalogue& catalogue = *result.catalogue;

    ASSERT_EQ(catalogue.worlds.size(), 1u);
    const WorldData& world = catalogue.worlds[0];
    EXPECT_EQ(world.theme, "A");
    // The world file has no next_world, and 0 stands for that.
    EXPECT_EQ(world.nextWorld, 0);
    ASSERT_EQ(world.levels.size(), 2u);

    const LevelData& first = *world.levels[0];
    EXPECT_EQ(first.BoardData()->Layout(), "121111121");  // column texts joined in order
    EXPECT_EQ(first.LockedTiles(), 0);
    EXPECT_EQ(first.ExtraPathLength(), 0);
    // Three zeros come back although the level has a single waterway and names no offsets.
    EXPECT_EQ(*first.BoardData()->PathLengthOffsets(), (std::vector<std::int32_t>{0, 0, 0}));

    // Every number here differs from the default seen on level 101, so a field that was dropped on
    // the way to the parameters would show. The pair tile_offset = [0.5, -0.25] is split into the
    // width and height offsets, in that order.
    const LevelParameters p = world.levels[1]->GetParameters();
    EXPECT_EQ(p.LevelId, 102);
    EXPECT_EQ(p.PathCount, 2);
    EXPECT_EQ(p.LockedTileCount, 1);
    EXPECT_EQ(p.HiddenTileCount, 1);
    EXPECT_EQ(p.ExtraPathLength, 1);
    EXPECT_FLOAT_EQ(p.WidthOffset, 0.5f);
    EXPECT_FLOAT_EQ(p.HeightOffset, -0.25f);
    EXPECT_FLOAT_EQ(p.ScaleOffset, 0.1f);
    EXPECT_EQ(*p.PathLengthOffsets, (std::vector<std::int32_t>{0, 1, -1}));
    EXPECT_EQ(world.levels[1]->difficultyRating, 3);

    // levelCells follows the order of the levels, so index 1 is the cell of level 102.
    EXPECT_EQ(world.hub.levelCells[1], HexCoordinates(2, 0));
    ASSERT_EQ(world.hub.paths.size(), 3u);
    EXPECT_EQ(world.hub.paths[0].from.kind, HubTileRef::Kind::Entry);
    EXPECT_EQ(world.hub.paths[1].to.levelId, 102);
    EXPECT_EQ(world.hub.paths[2].to.kind, HubTileRef::Kind::Exit);

    // Starts at 7, a value none of the lookups gives, so the checks prove that FindLevel really
    // writes the index: 0 for a level of the first world, -1 for the tutorial, which belongs to no
    // world.
    int worldIndex = 7;
    EXPECT_EQ(catalogue.FindLevel(102, &worldIndex), world.levels[1].get());
    EXPECT_EQ(worldIndex, 0);
    EXPECT_EQ(catalogue.FindLevel(1, &worldIndex), catalogue.tutorialLevel.get());
    EXPECT_EQ(worldIndex, -1);
    EXPECT_EQ(catalogue.FindLevel(999), nullptr);
    EXPECT_EQ(catalogue.Preset(5).boardData->Layout(), "2112");
    EXPECT_EQ(catalogue.worldHub.worldCells, (std::vector<HexCoordinates>{HexCoordinates(0, 0)}));
}

struct BadCase {
    const char* name;
    const char* file;
    const char* from;
    const char* to;
    const char* message;  // part of the reported problem
    int line;             // line the report points at
};

// GoogleTest finds this by its name and prints the case with it; without it a failure would show
// the struct as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class CatalogueLoaderBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(CatalogueLoaderBadData, ReportsFileLineAndProblemAndRefusesTheCatalogue)
{
    const BadCase& c = GetParam();
    DataFolder data;
    data.Replace(c.file, c.from, c.to);
    const CatalogueLoadResult result = data.Load();
    EXPECT_FALSE(result.Ok());
    // One problem is enough to withhold the whole catalogue; no partly filled one is handed out.
    EXPECT_EQ(result.catalogue, nullptr);
    // One edit may cause further errors, so others are tolerated, but each error holding the
    // expected message must name the right file and line. Without this flag a report lacking the
    // message would pass, as the checks in the loop would never run.
    bool found = false;
    for (const DataError& error : result.errors) {
        if (error.message.find(c.message) != std::string::npos) {
            found = true;
            EXPECT_EQ(fs::path(error.file), data.dir / c.file);
            EXPECT_EQ(error.line, c.line) << error.ToString();
        }
    }
    EXPECT_TRUE(found) << "expected \"" << c.message << "\" in:\n" << result.Report();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLoaderBadData,
    ::testing::Values(
        BadCase{"MissingField", "worlds/one.toml", "seed = \"first\"\n", "", "level 101: 'seed' is missing", 13},
        BadCase{"WrongType", "worlds/one.toml", "width = 2\nheight = 2\nlayout = [", "width = \"2\"\nheight = 2\nlayout = [",
                "'width' must be a whole number, not a text", 19},
        BadCase{"LayoutTooShort", "worlds/one.toml", "layout = \"223111311\"", "layout = \"22311131\"",
                "layout has 8 cells, a 3 x 3 board needs 9", 37},
        BadCase{"LayoutColumnTooLong", "worlds/one.toml", "[\"121\", \"111\"", "[\"121\", \"1111\"",
                "layout column 1 has 4 cells", 21},
        BadCase{"UnknownTheme", "worlds/one.toml", "theme = \"A\"", "theme = \"Q\"", "unknown theme id 'Q'", 3},
        BadCase{"DuplicateLevelId", "worlds/one.toml", "id = 102", "id = 101", "two levels have this id", 23},
        BadCase{"LevelIdOfTheTutorial", "worlds/one.toml", "id = 102", "id = 1", "two levels have this id", 23},
        BadCase{"PathToMissingTile", "worlds/one.toml", "[102, \"exit\"]", "[103, \"exit\"]",
                "a path leads to level 103, which this world does not have", 11},
        BadCase{"PathToUnknownName", "worlds/one.toml", "[\"entry\", 101]", "[\"start\", 101]",
                "a path leads to 'start'", 11},
        BadCase{"UnknownKey", "worlds/one.toml", "path_count = 2", "path_cuont = 2", "unknown key 'path_cuont'", 28},
        BadCase{"DifficultyOutOfRange", "worlds/one.toml", "difficulty = 3", "difficulty = 6",
                "'difficulty' is 6, it must lie in 0..5", 26},
        BadCase{"TooManyHidden", "worlds/one.toml", "hidden_tiles = 1", "hidden_tiles = 2",
                "hidden_tiles is 2 but the board has only 1 inner cells", 23},
        BadCase{"MoreWaterwaysThanMarked", "worlds/one.toml", "path_count = 1\nwidth", "path_count = 2\nwidth",
                "path_count is 2 but the layout marks only 1 waterways", 13},
        BadCase{"UnknownReward", "worlds/one.toml", "[\"rocks\"]", "[\"rocks\", \"gulls\"]",
                "allowed reward 'gulls' is not a reward of theme 'A'", 5},
        BadCase{"UnknownNextWorld", "worlds/one.toml", "story =", "next_world = 9\nstory =",
                "next_world 9 is not a world of the catalogue", 4},
        BadCase{"TwoTilesOnOneCell", "worlds/one.toml", "hub = [2, 0]", "hub = [1, 0]", "already takes", 23},
        BadCase{"SyntaxError", "worlds/one.toml", "name = \"One\"", "name = \"One", "", 2},
        BadCase{"MissingWorldFile", "catalogue.toml", "worlds/one.toml", "worlds/two.toml", "world file 'worlds/two.toml' is missing", 1},
        BadCase{"WorldHubPathToMissingWorld", "catalogue.toml", "paths = []", "paths = [[1, 4]]",
                "a path leads to world 4, which the catalogue does not have", 13},
        BadCase{"WorldHubTileCount", "catalogue.toml", "tiles = [[0, 0]]", "tiles = [[0, 0], [1, 0]]",
                "'tiles' has 2 cells for 1 worlds", 12},
        BadCase{"UnknownRewardType", "themes.toml", "ParticleSystem", "Particles", "unknown reward type 'Particles'", 8},
        BadCase{"TutorialLayoutMark", "catalogue.toml", "layout = \"2112\"", "layout = \"2x12\"",
                "layout cell 1 is 'x'", 9},
        // Numbers beyond 32 bits would wrap silently into a plausible value (2^32 + 3 reads as 3).
        BadCase{"WholeNumberBeyond32Bits", "worlds/one.toml", "difficulty = 3", "difficulty = 4294967299",
                "'difficulty' is 4294967299, beyond the 32-bit range", 26},
        BadCase{"OffsetBeyond32Bits", "worlds/one.toml", "[0, 1, -1]", "[4294967296, 1, -1]",
                "'path_length_offsets' is 4294967296, beyond the 32-bit range", 34},
        BadCase{"HubCellBeyond32Bits", "worlds/one.toml", "hub = [2, 0]", "hub = [2, 4294967296]",
                "'hub' is 4294967296, beyond the 32-bit range", 27},
        BadCase{"WorldHubPathBeyond32Bits", "catalogue.toml", "paths = []", "paths = [[1, 4294967297]]",
                "'paths' is 4294967297, beyond the 32-bit range", 13},
        BadCase{"NanWeight", "themes.toml", "weight = 3", "weight = nan", "'weight' must be a finite number, not nan",
                5},
        BadCase{"InfiniteScale", "worlds/one.toml", "scale_offset = 0.1", "scale_offset = -inf",
                "'scale_offset' must be a finite number, not -inf", 33},
        BadCase{"BeyondFloatRange", "worlds/one.toml", "[0.5, -0.25]", "[0.5, 1e300]",
                "'tile_offset' must be a finite number, not 1e+300", 32},
        BadCase{"AbsoluteWorldFile", "catalogue.toml", "\"worlds/one.toml\"", "\"/etc/hostname\"",
                "world file '/etc/hostname' is an absolute path", 1},
        BadCase{"WorldFileOutsideTheFolder", "catalogue.toml", "\"worlds/one.toml\"", "\"worlds/../../one.toml\"",
                "world file 'worlds/../../one.toml' lies outside the data folder", 1},
        // Reads cleanly, but 30 extra steps cannot fit on nine cells: the game would wait forever.
        BadCase{"UnroutableLevel", "worlds/one.toml", "path_count = 1\nwidth", "path_count = 1\nextra_path_length = 30\nwidth",
                "level 101 cannot be routed: no route of the required lengths within 10000000 search steps", 13}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// The counterpart of WorldFileOutsideTheFolder: what counts is where the path ends up, not whether
// it contains "..". This one climbs out of worlds and back in; that one climbs a step further and
// leaves the data folder.
TEST(CatalogueLoader, AWorldFileMayWindBackIntoTheDataFolder)
{
    DataFolder data;
    data.Replace("catalogue.toml", "\"worlds/one.toml\"", "\"worlds/../worlds/one.toml\"");
    const CatalogueLoadResult result = data.Load();
    EXPECT_TRUE(result.Ok()) << result.Report();
}

TEST(CatalogueLoader, TheDataFolderIsTheBuildsOwnWhereverTheProgramRunsAndTheVariableOverridesIt)
{
    // The working directory and the environment belong to the whole process, so the results are
    // gathered first, the state is put back, and the checks come last, where a failing ASSERT can
    // no longer skip the restoring.
    const fs::path before = fs::current_path();
    const fs::path elsewhere = fs::temp_directory_path() / "tuko-data-elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    ::unsetenv("TUKO_CONTENT_DIR");
    const fs::path built = DefaultDataDirectory();
    ::setenv("TUKO_CONTENT_DIR", "/somewhere/else", 1);
    const fs::path named = DefaultDataDirectory();
    const CatalogueLoadResult missing = LoadCatalogue(named);
    ::unsetenv("TUKO_CONTENT_DIR");
    // Must come before the removal below, which would otherwise delete the folder the process is
    // standing in.
    fs::current_path(before);
    fs::remove_all(elsewhere);

    // A relative path would have pointed into the unrelated folder that was current when it was
    // asked for.
    EXPECT_TRUE(built.is_absolute()) << built;
    EXPECT_TRUE(fs::is_regular_file(built / "catalogue.toml")) << built;
    EXPECT_EQ(named, fs::path("/somewhere/else"));
    // One line naming where it looked, not one per file it could not find.
    ASSERT_EQ(missing.errors.size(), 1u) << missing.Report();
    EXPECT_EQ(missing.Report(), "/somewhere/else: no game data here (catalogue.toml is missing), in the folder "
                                "TUKO_CONTENT_DIR names\n");
}

TEST(CatalogueLoader, AnInstalledProgramReadsTheShareFolderBesideItsBinFolder)
{
    // PREFIX/bin/tuko of a moved install, and a build-tree program with no share folder near it.
    const fs::path prefix = fs::temp_directory_path() / ("tuko-prefix-" + std::to_string(::getpid()));
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/tuko");
    // Opening the stream creates the file, and its presence is what makes the folder count as a
    // data folder; half/share/tuko below has none and is passed over.
    std::ofstream(prefix / "share/tuko/catalogue.toml") << "";
    // Two levels up from a program in here is build/src, which has no share/tuko, so the lookup
    // must fall back to the build's own folder.
    fs::create_directories(prefix / "build/src/app");
    fs::create_directories(prefix / "half/bin");
    fs::create_directories(prefix / "half/share/tuko");  // no catalogue: not a data folder
    const fs::path built = "/source/data";

    struct Case {
        const char* what;
        // The programs are never created: the lookup works from the path alone.
        fs::path program;
        // Null stands for a variable that is not set. A named folder wins over an installed share
        // folder, and is returned even though the test never creates it.
        const char* contentDir;
        fs::path expected;
    } cases[] = {
        {"installed", prefix / "bin/tuko", nullptr, prefix / "share/tuko"},
        {"installed, variable set", prefix / "bin/tuko", "/named", "/named"},
        {"installed, variable empty", prefix / "bin/tuko-cli", "", prefix / "share/tuko"},
        {"build tree", prefix / "build/src/app/tuko", nullptr, built},
        {"share folder without data", prefix / "half/bin/tuko", nullptr, built},
        {"program unknown", fs::path(), nullptr, built},
    };
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT, so the remaining cases still run and the cleanup after the
        // loop is reached.
        EXPECT_EQ(DataDirectoryFor(c.program, c.contentDir, built), c.expected) << c.what;
    }
    fs::remove_all(prefix);
}

TEST(CatalogueLoader, ReportsEveryMistakeNotOnlyTheFirst)
{
    DataFolder data;
    data.Replace("worlds/one.toml", "seed = \"first\"\n", "");
    data.Replace("worlds/one.toml", "theme = \"A\"", "theme = \"Q\"");
    const CatalogueLoadResult result = data.Load();
    ASSERT_FALSE(result.Ok());
    // At least two, since an unknown theme can bring follow-on errors, such as rewards that cannot
    // be matched to it.
    EXPECT_GE(result.errors.size(), 2u);
    EXPECT_NE(result.Report().find("one.toml:13: level 101: 'seed' is missing\n"), std::string::npos) << result.Report();
}

}  // namespace
}  // namespace tuko
