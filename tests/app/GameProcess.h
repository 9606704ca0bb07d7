/*
 * Starts programs as child processes so that tests can judge them by exit status, output and
 * stored preferences. GameProcess gives each test its own TempFolder; Tuko and Cli build a Process
 * there, which forks at once and sends its two output streams to numbered files. The test then
 * waits for it or kills it, reads the files through Out and Err, and can look up finished levels
 * with CompletedIn.
 */
#pragma once

// Runs the built game and tuko-cli as separate processes on a private data folder, the way a
// player and a support person would.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"

namespace tuko::apptest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A private folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder()
    {
        static int counter = 0;
        // The pid separates test programs running side by side, the counter the folders within one
        // of them.
        _path = fs::temp_directory_path() / ("tuko-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempFolder() { fs::remove_all(_path); }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// One run of a program with its output in files. TUKO_DATA_DIR points at a folder of its own, so
// a run that ignored --data-dir would write there and show.
class Process {
public:
    Process(const std::string& program, const std::vector<std::string>& args, const fs::path& folder, const fs::path& dataEnv)
        : _out(folder / ("out" + std::to_string(Next()))), _err(folder / ("err" + std::to_string(Next())))
    {
        _pid = ::fork();
        // The child redirects its streams and becomes the program. execv returns only on failure,
        // so exit status 127 marks a failed start.
        if (_pid == 0) {
            ::setenv("TUKO_DATA_DIR", dataEnv.c_str(), 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }

    // The exit status, or -1 when it had to be killed after `limit` (a hang).
    int Wait(std::chrono::milliseconds limit = std::chrono::seconds(120))
    {
        const auto end = Clock::now() + limit;
        int status = 0;
        // Zero means the child is still running; WNOHANG returns at once so the deadline can be
        // checked.
        while (::waitpid(_pid, &status, WNOHANG) == 0) {
            if (Clock::now() > end) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _pid = -1;
        // Death by a signal also gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Kill()
    {
        // kill with pid -1 would signal every process it may reach. Clearing _pid after reaping
        // makes a second Kill, or the destructor's, do nothing.
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    ~Process() { Kill(); }

    // Read afresh on each call, so a test can poll a run that is still going.
    std::string Out() const { return Slurp(_out); }
    std::string Err() const { return Slurp(_err); }

private:
    static int Next()
    {
        static int n = 0;
        return n++;
    }

    fs::path _out;
    fs::path _err;
    pid_t _pid = -1;
};

// Collects the first capture group of each match as an integer; the pattern must have that group,
// and std::stoi throws if its text is no number.
inline std::vector<int> Matches(const std::string& text, const std::string& pattern)
{
    std::vector<int> ids;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        ids.push_back(std::stoi((*it)[1].str()));
    }
    return ids;
}

// A missing file gives an empty set and leaves problem untouched. A stored "101;102" gives the ids
// 101 and 102.
inline std::set<std::string> CompletedIn(const fs::path& prefs, std::string& problem)
{
    std::set<std::string> ids;
    if (!fs::exists(prefs)) {
        return ids;
    }
    const auto values = engine::PreferenceStore::Parse(Slurp(prefs), problem);
    if (!values) {
        return ids;
    }
    const auto it = values->find("CompletedLevels");
    if (it != values->end()) {
        std::stringstream list(std::get<std::string>(it->second));
        for (std::string id; std::getline(list, id, ';');) {
            ids.insert(id);
        }
    }
    return ids;
}

class GameProcess : public ::testing::Test {
protected:
    // Returned without a copy: a copied Process would share the pid, and destroying either one
    // would kill the child.
    Process Tuko(const std::vector<std::string>& args) { return Process(TUKO_PATH, args, folder.Path(), strayData); }
    Process Cli(const std::vector<std::string>& args) { return Process(TUKO_CLI_PATH, args, folder.Path(), strayData); }
    void TearDown() override
    {
        EXPECT_TRUE(!fs::exists(strayData) || fs::is_empty(strayData)) << "something ignored --data-dir";
    }

    // Declared before data and strayData, whose initialisers use its path.
    TempFolder folder;
    fs::path data = folder.Path() / "data";
    fs::path strayData = folder.Path() / "stray";
};

}  // namespace tuko::apptest
