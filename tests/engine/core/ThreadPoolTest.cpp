/*
 * Checks that a worker outlives a throwing item, that cancelling drops only what has not started,
 * and that destroying the pool finishes what is queued. Work items count into an atomic, which the
 * test reads once the pool is idle or gone.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/ThreadPool.h"

namespace tuko::engine {
namespace {

TEST(ThreadPool, RunsWorkSurvivesThrowsAndDropsPendingOnCancel)
{
    log::Capture capture;
    std::atomic<int> done{0};
    {
        // With a single worker, the item after the throwing one has to run on the thread that saw
        // the exception.
        ThreadPool pool(1);
        pool.Submit([] { throw std::runtime_error("no route"); });
        pool.Submit([&] { ++done; });
        pool.WaitIdle();
        EXPECT_EQ(done.load(), 1) << "the worker carries on after a throwing item";
        EXPECT_TRUE(capture.Contains("no route"));

        // Hold the only worker, queue more, then cancel what has not started.
        std::mutex m;
        std::condition_variable cv;
        bool release = false;
        bool running = false;
        pool.Submit([&] {
            std::unique_lock lock(m);
            running = true;
            cv.notify_all();
            // Waiting releases m, which lets the test thread see running and later set release.
            cv.wait(lock, [&] { return release; });
            ++done;
        });
        {
            std::unique_lock lock(m);
            // Without this wait the holding item might itself still be queued, and CancelPending
            // would drop it and return 3.
            cv.wait(lock, [&] { return running; });
        }
        // Adds 100 rather than 1, so a dropped item that ran anyway would stand out in the final
        // count of 2.
        pool.Submit([&] { done += 100; });
        pool.Submit([&] { done += 100; });
        EXPECT_EQ(pool.CancelPending(), 2u);
        {
            std::lock_guard lock(m);
            release = true;
        }
        cv.notify_all();
        // m, cv and the flags are declared after pool and so are destroyed before it; the holding
        // item must be finished with them by then.
        pool.WaitIdle();
    }
    EXPECT_EQ(done.load(), 2) << "running work finishes; dropped work never runs";
}

TEST(ThreadPool, DestructorFinishesQueuedWork)
{
    std::atomic<int> done{0};
    {
        ThreadPool pool(2);
        for (int i = 0; i < 20; ++i) {
            pool.Submit([&] { ++done; });
        }
    }
    // The inner block has ended, so the pool's destructor has already waited for all 20 items.
    EXPECT_EQ(done.load(), 20);
}

}  // namespace
}  // namespace tuko::engine
