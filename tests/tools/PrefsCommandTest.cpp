/*
 * Runs the prefs command inside the test process against a scratch folder and checks what becomes
 * of the entry named prefs in it. SetUp gives each test an empty folder; the test plants a file or
 * a directory there if it needs one, calls Prefs with arguments and typed input, then inspects
 * both the Outcome and the disk. Exit code 0 means deleted or nothing to delete, 1 declined or
 * refused, 2 bad usage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "PrefsCommand.h"

namespace tuko::tools {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;
};

// Takes args by value, so putting the command name in front leaves the caller's list alone. The
// default empty input acts as a closed stdin.
Outcome Prefs(std::vector<std::string> args, const std::string& input = "")
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    args.insert(args.begin(), "prefs");
    const int exit = RunPrefsCommand(args, in, out, err);
    return {exit, out.str(), err.str()};
}

class PrefsReset : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id plus test name keeps tests that run in parallel out of each other's folders.
        folder = fs::temp_directory_path() / ("tuko-prefs-reset-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same name may have left, so the test starts without
        // a prefs entry.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // command runs.
    void WriteFile() { std::ofstream(folder / "prefs") << kSaved; }
    std::string Contents() const
    {
        std::ifstream in(folder / "prefs");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static constexpr const char* kSaved = "the player's progress\n";
    fs::path folder;
};

TEST_F(PrefsReset, DeletesOnlyWhenThePlayerSaysYes)
{
    struct Case {
        std::vector<std::string> flags;
        std::string answer;
        bool deleted;
    } cases[] = {
        {{}, "y\n", true},
        {{}, "yes\n", true},
        {{"--yes"}, "", true},  // no question asked, nothing read
        {{}, "n\n", false},
        {{}, "\n", false},  // Enter alone keeps the default, no
        {{}, "", false},    // no answer at all (input closed)
        {{}, "yes please\n", false},
    };
    for (const Case& c : cases) {
        const std::string shown = "answer \"" + c.answer + "\"" + (c.flags.empty() ? "" : " with --yes");
        // Written anew for every case, because the case before may have deleted it.
        WriteFile();
        std::vector<std::string> args{"reset", "--data-dir", folder.string()};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const Outcome r = Prefs(args, c.answer);
        EXPECT_EQ(r.exit, c.deleted ? 0 : 1) << shown << ": " << r.err;
        EXPECT_EQ(fs::exists(folder / "prefs"), !c.deleted) << shown;
        // The question must appear exactly when --yes is absent; the two sides are compared as
        // booleans.
        EXPECT_EQ(r.out.find("[y/N]") != std::string::npos, c.flags.empty()) << shown << ": " << r.out;
        if (!c.deleted) {
            EXPECT_EQ(Contents(), kSaved) << shown;
            EXPECT_NE(r.out.find("Nothing was deleted"), std::string::npos) << shown;
        }
    }
}

TEST_F(PrefsReset, NothingToDeleteIsNoFailureButAFolderIsLeftAlone)
{
    const Outcome none = Prefs({"reset", "--data-dir", folder.string(), "--yes"});
    EXPECT_EQ(none.exit, 0) << none.err;
    EXPECT_NE(none.out.find("nothing to reset"), std::string::npos) << none.out;

    // Puts a directory where the file would be, with a child whose survival shows that nothing was
    // removed recursively.
    fs::create_directories(folder / "prefs" / "inside");
    const Outcome notAFile = Prefs({"reset", "--data-dir", folder.string(), "--yes"});
    EXPECT_EQ(notAFile.exit, 1);
    EXPECT_NE(notAFile.err.find("not a regular file"), std::string::npos) << notAFile.err;
    EXPECT_TRUE(fs::is_directory(folder / "prefs" / "inside"));
}

TEST_F(PrefsReset, BadUsageTouchesNothing)
{
    WriteFile();
    const std::vector<std::vector<std::string>> bad = {
        {"reset", "--data-dir"},
        {"reset", "--data-dir", folder.string(), "--force"},
        {"show", "--data-dir", folder.string(), "--yes"},  // only reset asks
        {"wipe", "--data-dir", folder.string()},
        {},
    };
    for (const auto& args : bad) {
        // The input says yes, so a command that wrongly went on to ask would delete the file and
        // fail the check after the loop.
        const Outcome r = Prefs(args, "y\n");
        EXPECT_EQ(r.exit, 2) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Contents(), kSaved);
}

}  // namespace
}  // namespace tuko::tools
