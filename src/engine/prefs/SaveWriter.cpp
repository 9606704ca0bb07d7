/*
 * Hands texts to one thread through the single slot _waiting and returns results through
 * _outcomes, all guarded by _mutex. Run empties the slot and sets _writing under one lock, so
 * WaitIdle cannot see a false idle in between. The lock is released during the disk write, so Post
 * can refill the slot meanwhile.
 */
#include "engine/prefs/SaveWriter.h"

#include <utility>

namespace tuko::engine {

SaveWriter::SaveWriter(SaveFileSystem& files, std::filesystem::path file)
    : _files(files), _file(std::move(file)), _thread([this] { Run(); })
{
}

SaveWriter::~SaveWriter()
{
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SaveWriter::Post(std::string text)
{
    {
        std::lock_guard lock(_mutex);
        _waiting = std::move(text);
    }
    _wake.notify_one();
}

void SaveWriter::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return !_waiting && !_writing; });
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes()
{
    std::lock_guard lock(_mutex);
    return std::exchange(_outcomes, {});
}

void SaveWriter::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _waiting || _stopping; });
        // _waiting is tested, not _stopping, so a text posted before destruction is still written.
        if (!_waiting) {
            return;  // stopping with nothing left to write
        }
        const std::string text = std::move(*_waiting);
        _waiting.reset();
        _writing = true;
        lock.unlock();
        Outcome outcome = WriteWhole(_files, _file, text);
        lock.lock();
        _writing = false;
        _outcomes.push_back(std::move(outcome));
        _idle.notify_all();
    }
}

}  // namespace tuko::engine
