#pragma once

#include <cstddef>

namespace tuko::engine {

// glibc keeps what the program frees in its heaps (one for each thread that allocates), and over
// a session of boards and hubs built and torn down, and of the GL driver's work each frame,
// those come to hold megabytes of free pages. This hands them back to the system once more than
// `atLeast` bytes lie free, and says whether it did; elsewhere the allocator returns memory
// itself and this does nothing. A trim takes well under a millisecond.
bool ReturnFreeMemory(std::size_t atLeast);

// Call first thing, before any thread starts: all threads then share two heaps instead of
// growing one each (up to eight per core). The game's workers are few and brief, so this costs
// no speed, and each heap a thread would have made keeps its own free pages.
void ShareHeapsAmongThreads();

}  // namespace tuko::engine
