#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tuko::engine {
namespace {

#if defined(__GLIBC__)
std::size_t FreeBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.fordblks + info.fsmblks;
}

// A board's worth of small things freed with a few kept among them: the heap is left full of
// free pages it cannot hand back from the top alone.
TEST(FreeMemory, HandsBackFreePagesOnlyOncePastTheThreshold)
{
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 4096; ++i) {
        blocks.push_back(std::make_unique<char[]>(4000));
        blocks.back()[0] = 1;
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (i % 64 != 63) {
            blocks[i].reset();
        }
    }
    ASSERT_GT(FreeBytes(), std::size_t{8} << 20);
    EXPECT_FALSE(ReturnFreeMemory(std::size_t{1} << 40)) << "less lies free than asked for";
    EXPECT_TRUE(ReturnFreeMemory(std::size_t{1} << 20));
}
#endif

}  // namespace
}  // namespace tuko::engine
