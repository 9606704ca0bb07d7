#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include <glm/vec2.hpp>

#include "content/models/StoryPictures.h"
#include "engine/core/ThreadPool.h"

namespace tuko::content {

// Paints a group of story pictures on a few threads once the group is asked for, so the story
// that opens a moment later finds them ready instead of painting them in its first frame. Only
// the story about to be told is painted and held: the pictures of the others would sit in memory
// all game. Without threads (a browser page that is not cross-origin isolated) a group is
// painted when it is asked for.
class StoryPaintAhead {
public:
    using Pictures = std::vector<std::shared_ptr<engine::Texture>>;

    StoryPaintAhead(std::vector<std::vector<StoryPicture>> groups, glm::ivec2 size, unsigned threads = 3);
    StoryPaintAhead(const StoryPaintAhead&) = delete;
    StoryPaintAhead& operator=(const StoryPaintAhead&) = delete;
    // Drops the pictures not yet started, lets the rest finish and joins.
    ~StoryPaintAhead();

    std::size_t GroupCount() const { return _groups.size(); }
    // Starts painting group `group`, unless it is already being painted or waits to be taken.
    void PaintAhead(std::size_t group);
    // Hands over group `group`'s pictures, the same as PaintStoryPicture paints them, waiting
    // for those still being painted and painting them now if nobody asked ahead; empty past the
    // last group. The painter keeps no copy: a group taken again is painted again.
    Pictures Take(std::size_t group);

private:
    void Paint(std::size_t group, std::size_t picture);

    const std::vector<std::vector<StoryPicture>> _groups;
    const glm::ivec2 _size;
    std::mutex _mutex;
    std::condition_variable _painted;
    // Under _mutex: each group's pictures, whether it was asked for and how many are to come.
    std::vector<Pictures> _done;
    std::vector<bool> _asked;
    std::vector<std::size_t> _missing;
    engine::ThreadPool _pool;  // last: joined before what its work writes to goes
};

}  // namespace tuko::content
