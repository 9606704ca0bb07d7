/*
 * Pool jobs paint a group's pictures into fixed slots, and a count of missing pictures tells a
 * waiting taker when the group is complete. PaintAhead prepares both and submits the jobs, Paint
 * fills one slot per job, and Take waits, then empties the group. The mutex guards this
 * bookkeeping, while the const descriptions are read without it.
 */
#include "content/models/StoryPaintAhead.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace tuko::content {

// hardware_concurrency may return 0; raising that to 1 keeps clamp's upper bound from falling
// below its lower one.
StoryPaintAhead::StoryPaintAhead(std::vector<std::vector<StoryPicture>> groups, glm::ivec2 size, unsigned threads)
    : _groups(std::move(groups)),
      _size(size),
      _done(_groups.size()),
      _asked(_groups.size(), false),
      _missing(_groups.size(), 0),
      _pool(std::clamp(threads, 1u, std::max(std::thread::hardware_concurrency(), 1u)))
{
}

StoryPaintAhead::~StoryPaintAhead() { _pool.CancelPending(); }

void StoryPaintAhead::PaintAhead(std::size_t group)
{
    if (group >= _groups.size()) {
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        if (_asked[group]) {
            return;
        }
        _asked[group] = true;
        // Slots and count must be ready before any job runs, since Paint writes by index and
        // counts down, for three pictures 3, 2, 1, 0.
        _done[group].assign(_groups[group].size(), nullptr);
        _missing[group] = _groups[group].size();
    }
    // Outside the lock: without threads the pool paints at once, on this thread.
    for (std::size_t p = 0; p < _groups[group].size(); ++p) {
        _pool.Submit([this, group, p] { Paint(group, p); });
    }
}

StoryPaintAhead::Pictures StoryPaintAhead::Take(std::size_t group)
{
    if (group >= _groups.size()) {
        return {};
    }
    PaintAhead(group);
    std::unique_lock lock(_mutex);
    // A group without pictures has a count of 0 and passes at once.
    _painted.wait(lock, [&] { return _missing[group] == 0; });
    _asked[group] = false;
    return std::exchange(_done[group], {});
}

void StoryPaintAhead::Paint(std::size_t group, std::size_t picture)
{
    // Painted outside the lock, so a taker and the other threads never wait on it.
    std::shared_ptr<engine::Texture> painted = PaintStoryPicture(_groups[group][picture], _size.x, _size.y);
    const std::lock_guard lock(_mutex);
    _done[group][picture] = std::move(painted);
    if (--_missing[group] == 0) {
        _painted.notify_all();
    }
}

}  // namespace tuko::content
