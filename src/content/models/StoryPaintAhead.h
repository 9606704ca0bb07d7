#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <glm/vec2.hpp>

#include "content/models/StoryPictures.h"

namespace tuko::content {

// Paints groups of story pictures on a few threads of its own, first group first, so the tap
// that opens a story finds its pictures ready instead of painting them in that frame. Asking for
// a group the threads have not finished waits for that group alone. Without threads (a browser
// page that is not cross-origin isolated) each group is painted when it is first asked for.
class StoryPaintAhead {
public:
    using Pictures = std::vector<std::shared_ptr<engine::Texture>>;

    StoryPaintAhead(std::vector<std::vector<StoryPicture>> groups, glm::ivec2 size, unsigned threads = 3);
    StoryPaintAhead(const StoryPaintAhead&) = delete;
    StoryPaintAhead& operator=(const StoryPaintAhead&) = delete;
    // Lets the pictures being painted finish, drops the rest and joins.
    ~StoryPaintAhead();

    std::size_t GroupCount() const { return _groups.size(); }
    // Group `group`'s pictures, the same as PaintStoryPicture paints them; empty past the last
    // group. A group can be taken more than once.
    Pictures Take(std::size_t group);

private:
    struct Job {
        std::size_t group;
        std::size_t picture;
    };

    void Work();

    const std::vector<std::vector<StoryPicture>> _groups;
    const glm::ivec2 _size;
    std::vector<Job> _jobs;  // every picture, the first group's first
    std::mutex _mutex;
    std::condition_variable _painted;
    // Under _mutex: the next job to hand out, each group's pictures and how many are still to come.
    std::size_t _next = 0;
    std::vector<Pictures> _done;
    std::vector<std::size_t> _missing;
    std::vector<std::thread> _threads;  // last: started once everything they read exists
};

}  // namespace tuko::content
