/*
 * Pins down the choices two containers make where more than one answer would look reasonable:
 * which of several equal priorities leaves the queue first, and which element a random draw picks
 * from a weighted pool. The pool tests rely on seeding, since an equal seed gives an equal
 * sequence of draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/PriorityQueue.h"
#include "foundation/WeightedPool.h"

namespace tuko {
namespace {

TEST(PriorityQueue, TieOrderFollowsTheScan)
{
    struct Case {
        std::vector<float> priorities;
        int expectedIndex;
    };
    const Case cases[] = {
        {{5, 3, 3, 4}, 2},  // the later of two lowest
        {{3, 3, 5}, 0},     // element 0 wins its tie
        {{2, 1, 1, 1}, 3},  // the latest of several
        {{1}, 0},
    };
    for (const Case& c : cases) {
        PriorityQueue<int> queue;
        for (std::size_t i = 0; i < c.priorities.size(); ++i) {
            // Each value is its own index, so the number that comes out tells which of the tied
            // entries won.
            queue.Enqueue(static_cast<int>(i), c.priorities[i]);
        }
        EXPECT_EQ(queue.Dequeue(), c.expectedIndex);
        EXPECT_EQ(queue.Count(), c.priorities.size() - 1);
    }
}

TEST(PriorityQueue, DrainsInPriorityOrder)
{
    PriorityQueue<std::string> queue;
    queue.Enqueue("c", 3);
    queue.Enqueue("a", 1);
    queue.Enqueue("b", 2);
    EXPECT_EQ(queue.Dequeue(), "a");
    EXPECT_EQ(queue.Dequeue(), "b");
    EXPECT_EQ(queue.Dequeue(), "c");
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(WeightedPool, LastAddedOwnsTheLowestSlice)
{
    // Find seeds whose first draw falls on either side of 0.75, and check which element wins.
    int checkedLow = 0;
    int checkedHigh = 0;
    for (int seed = 0; seed < 200 && (checkedLow < 3 || checkedHigh < 3); ++seed) {
        // Seeded like the pool, the probe reveals the draw the pool is about to make. The weights
        // 1 and 3 add up to 4, so B, added last, owns 0 to 3/4 and A the rest.
        RandomSource probe(seed);
        const double u = probe.NextDouble();
        WeightedPool<char> pool(seed);
        pool.Add('A', 1.0f);
        pool.Add('B', 3.0f);
        const char got = pool.GetElement();
        if (u < 0.75) {
            EXPECT_EQ(got, 'B') << "u=" << u;
            ++checkedLow;
        } else {
            EXPECT_EQ(got, 'A') << "u=" << u;
            ++checkedHigh;
        }
        // Exactly one draw per pick: the pool's next pick matches the probe's next value.
        const double u2 = probe.NextDouble();
        EXPECT_EQ(pool.GetElement(), u2 < 0.75 ? 'B' : 'A');
    }
    // Makes sure both sides of 0.75 really came up, or the test could pass without checking one of
    // them.
    EXPECT_GE(checkedLow, 3);
    EXPECT_GE(checkedHigh, 3);
}

TEST(WeightedPool, SameSeedSameSequenceAndClearResets)
{
    WeightedPool<int> a(5);
    WeightedPool<int> b(5);
    for (int i = 0; i < 4; ++i) {
        a.Add(i, static_cast<float>(i + 1));
        b.Add(i, static_cast<float>(i + 1));
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(a.GetElement(), b.GetElement());
    }
    a.Clear();
    EXPECT_EQ(a.Count(), 0u);
    // With a single element left, any draw has to return it.
    a.Add(9, 1.0f);
    EXPECT_EQ(a.GetElement(), 9);
}

}  // namespace
}  // namespace tuko
