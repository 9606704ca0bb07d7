// The whole game on a disk that takes no more bytes: it plays on, says so once, and the progress
// saved before is what the next start finds.
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "tests/faults/GameRun.h"

namespace tuko::faults {
namespace {

int CountLines(const std::string& text, const std::string& part)
{
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        n += line.find(part) != std::string::npos;
    }
    return n;
}

TEST(WholeGameOnAFullDisk, PlaysOnReportsOnceAndKeepsTheLastGoodFile)
{
    ScratchFolder scratch("disk-full");
    const fs::path data = scratch.Path() / "data";
    const auto level = [&](const char* id) {
        return std::vector<std::string>{"--headless", "--autoplay", "--level", id, "--data-dir", data.string()};
    };
    {
        GameRun first(TUKO_PATH, level("101"), scratch.Path());
        const GameRun::Ending ending = first.Wait(std::chrono::minutes(2));
        ASSERT_TRUE(ending.exited && ending.status == 0) << first.Err();
    }
    const std::string good = Slurp(data / "prefs");
    ASSERT_TRUE(ReadProgress(data).completedLevels.count("101"));

    // A file-size limit of 0 fails every write to a file, as a full disk does; the game's output
    // goes through a pipe, which the limit spares. Ignoring SIGXFSZ turns the signal into the
    // error a write returns.
    std::vector<std::string> args{"-c", R"((ulimit -f 0; "$0" "$@"; echo "exit status $?") 2>&1 | cat)", TUKO_PATH};
    for (const std::string& a : level("102")) {
        args.push_back(a);
    }
    GameRun full("/bin/sh", args, scratch.Path(), [] { std::signal(SIGXFSZ, SIG_IGN); });
    ASSERT_TRUE(full.Wait(std::chrono::minutes(2)).exited) << full.Out();
    const std::string out = full.Out();
    EXPECT_NE(out.find("exit status 0"), std::string::npos) << out;
    EXPECT_NE(out.find("level 102"), std::string::npos) << "the level was played: " << out;
    EXPECT_EQ(CountLines(out, "Preferences"), 1) << "the failure is reported once: " << out;

    EXPECT_EQ(Slurp(data / "prefs"), good) << "the last good file is untouched";
    EXPECT_FALSE(fs::exists(data / "prefs.tmp"));
    const Progress next = ReadProgress(data);
    EXPECT_TRUE(next.whole) << next.problem;
    EXPECT_TRUE(next.completedLevels.count("101"));
}

}  // namespace
}  // namespace tuko::faults
