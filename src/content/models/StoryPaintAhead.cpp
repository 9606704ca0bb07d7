/*
 * Paints groups of story pictures on worker threads before they are asked for. The constructor
 * flattens the groups into one job list in group order, and the workers take jobs from it through
 * _next. Take waits until its group has no picture missing. The mutex guards _next, _done and
 * _missing, while _groups and _size are read without it and so must stay unchanged once the
 * workers run.
 */
#include "content/models/StoryPaintAhead.h"

#include <algorithm>
#include <utility>

#include "engine/core/ThreadPool.h"

namespace tuko::content {

StoryPaintAhead::StoryPaintAhead(std::vector<std::vector<StoryPicture>> groups, glm::ivec2 size, unsigned threads)
    : _groups(std::move(groups)), _size(size), _done(_groups.size()), _missing(_groups.size())
{
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        _done[g].resize(_groups[g].size());
        _missing[g] = _groups[g].size();
        for (std::size_t p = 0; p < _groups[g].size(); ++p) {
            _jobs.push_back({g, p});
        }
    }
    if (!engine::ThreadPool::ThreadsAvailable()) {
        return;
    }
    // hardware_concurrency may return 0, hence the inner max, which keeps the clamp's upper bound
    // at 1 or more.
    threads = std::clamp(threads, 1u, std::max(std::thread::hardware_concurrency(), 1u));
    for (unsigned t = 0; t < threads && t < _jobs.size(); ++t) {
        _threads.emplace_back([this] { Work(); });
    }
}

StoryPaintAhead::~StoryPaintAhead()
{
    {
        const std::lock_guard lock(_mutex);
        // Leaves no job to take, so each worker ends after the picture it is on and the joins
        // below can return.
        _next = _jobs.size();
    }
    for (std::thread& thread : _threads) {
        thread.join();
    }
}

StoryPaintAhead::Pictures StoryPaintAhead::Take(std::size_t group)
{
    if (group >= _groups.size()) {
        return {};
    }
    std::unique_lock lock(_mutex);
    // Without workers the pictures are painted here on the caller's thread, and _done keeps them
    // for the next call.
    if (_threads.empty()) {
        for (std::size_t p = 0; p < _groups[group].size(); ++p) {
            if (!_done[group][p]) {
                _done[group][p] = PaintStoryPicture(_groups[group][p], _size.x, _size.y);
            }
        }
        return _done[group];
    }
    _painted.wait(lock, [&] { return _missing[group] == 0; });
    return _done[group];
}

void StoryPaintAhead::Work()
{
    std::unique_lock lock(_mutex);
    while (_next < _jobs.size()) {
        const Job job = _jobs[_next++];
        lock.unlock();
        // Painted outside the lock, so a taker and the other threads never wait on it.
        std::shared_ptr<engine::Texture> painted = PaintStoryPicture(_groups[job.group][job.picture], _size.x, _size.y);
        lock.lock();
        _done[job.group][job.picture] = std::move(painted);
        // Only a group's last picture wakes the takers, and each then checks its own group's count
        // again.
        if (--_missing[job.group] == 0) {
            _painted.notify_all();
        }
    }
}

}  // namespace tuko::content
