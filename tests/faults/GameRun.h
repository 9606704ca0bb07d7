#pragma once
// Runs the built game as its own process on a private data folder, with its output in files,
// and reads back what it left in that folder.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/prefs/PreferenceStore.h"

namespace tuko::faults {

namespace fs = std::filesystem;

inline std::string Slurp(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A folder of its own under the temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : _path(fs::temp_directory_path() / ("tuko-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~ScratchFolder() { fs::remove_all(_path); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

class GameRun {
public:
    struct Ending {
        bool exited = false;  // false: killed, by us or by a signal of its own
        int status = -1;
        long peakKiB = 0;     // the process's peak resident memory
    };

    // Starts `game args...`, standard output and error going to `logs`/out-N and err-N;
    // `inChild` runs in the new process just before the game starts.
    GameRun(const fs::path& game, const std::vector<std::string>& args, const fs::path& logs,
            const std::function<void()>& inChild = {})
    {
        static int runs = 0;
        const int n = runs++;
        _out = logs / ("out-" + std::to_string(n));
        _err = logs / ("err-" + std::to_string(n));
        _pid = ::fork();
        if (_pid == 0) {
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<char*> argv{const_cast<char*>(game.c_str())};
            for (const std::string& a : args) {
                argv.push_back(const_cast<char*>(a.c_str()));
            }
            argv.push_back(nullptr);
            if (inChild) {
                inChild();
            }
            ::execv(game.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~GameRun() { Kill(); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Waits for the end; a run still going after `limit` is a hang and is killed.
    Ending Wait(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            int status = 0;
            rusage usage{};
            if (::wait4(_pid, &status, WNOHANG, &usage) == _pid) {
                _pid = -1;
                return {WIFEXITED(status), WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
            }
            if (std::chrono::steady_clock::now() > end) {
                Kill();
                return {};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void Kill()
    {
        if (_pid > 0) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
            _pid = -1;
        }
    }

    std::string Out() const { return Slurp(_out); }
    std::string Err() const { return Slurp(_err); }

private:
    fs::path _out;
    fs::path _err;
    pid_t _pid = -1;
};

// Whether this build of the game has the campaign driver at all.
inline bool HasCampaign(const fs::path& game, const fs::path& logs)
{
    GameRun help(game, {"--help"}, logs);
    help.Wait(std::chrono::seconds(30));
    return (help.Out() + help.Err()).find("--campaign") != std::string::npos;
}

// The progress a data folder holds, read straight from its preference file.
struct Progress {
    bool whole = true;  // false: the file is there but not one intact saved version
    std::string problem;
    std::set<std::string> completedLevels;
    std::set<std::string> collectedItems;
};

inline std::set<std::string> SplitList(const engine::PreferenceStore::Value& value)
{
    std::set<std::string> ids;
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::stringstream list(*text);
        for (std::string id; std::getline(list, id, ';');) {
            if (!id.empty()) {
                ids.insert(id);
            }
        }
    }
    return ids;
}

inline Progress ReadProgress(const fs::path& dataDir)
{
    Progress progress;
    const fs::path file = dataDir / "prefs";
    if (!fs::exists(file)) {
        return progress;
    }
    const auto values = engine::PreferenceStore::Parse(Slurp(file), progress.problem);
    if (!values) {
        progress.whole = false;
        return progress;
    }
    if (const auto it = values->find("CompletedLevels"); it != values->end()) {
        progress.completedLevels = SplitList(it->second);
    }
    if (const auto it = values->find("CollectedWorldItems"); it != values->end()) {
        progress.collectedItems = SplitList(it->second);
    }
    return progress;
}

inline std::vector<std::string> Missing(const std::set<std::string>& before, const std::set<std::string>& now)
{
    std::vector<std::string> lost;
    for (const std::string& id : before) {
        if (!now.count(id)) {
            lost.push_back(id);
        }
    }
    return lost;
}

}  // namespace tuko::faults
