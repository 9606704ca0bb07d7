#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/SaveFileSystem.h"

namespace tuko::engine {

// Writes one file's newest text on a thread of its own, so that the sync a durable save needs
// never holds a frame. Post replaces any text still waiting: the disk sees whole versions only,
// the newest last, and a burst of saves costs one or two writes. The writer never logs; the
// owner collects the outcomes on its own thread and reports them there.
class SaveWriter {
public:
    // Empty for a write that landed, else what went wrong, in words for the log.
    using Outcome = std::optional<std::string>;

    SaveWriter(SaveFileSystem& files, std::filesystem::path file);
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;
    // Writes what is still waiting, then joins.
    ~SaveWriter();

    void Post(std::string text);
    // Blocks until nothing is waiting or being written.
    void WaitIdle();
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();

private:
    void Run();

    SaveFileSystem& _files;
    const std::filesystem::path _file;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::optional<std::string> _waiting;
    std::vector<Outcome> _outcomes;
    bool _writing = false;
    bool _stopping = false;
    std::thread _thread;  // last, so that it starts after everything it uses
};

}  // namespace tuko::engine
