/*
 * Trims the glibc heap once enough of it lies free, and caps its arenas at two.
 */
#include "engine/core/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tuko::engine {

bool ReturnFreeMemory(std::size_t atLeast)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 info = mallinfo2();
    // Below the threshold no trim is tried; true means malloc_trim released memory.
    if (info.fordblks + info.fsmblks < atLeast) {
        return false;
    }
    return malloc_trim(0) != 0;
#else
    (void)atLeast;
    return false;
#endif
}

void ShareHeapsAmongThreads()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace tuko::engine
