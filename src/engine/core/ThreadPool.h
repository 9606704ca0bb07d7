#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tuko::engine {

// A few worker threads for long work items (the route search). Work runs in submission order
// as workers free up. The destructor lets queued and running work finish, then joins: work
// that could run long must watch its own stop flag. At quit, CancelPending drops what has not
// started yet. A work item that throws is logged and does not take the worker down.
// Where the platform has no threads (a browser page that is not cross-origin isolated), the
// pool has no workers and Submit runs the work at once on the calling thread.
class ThreadPool {
public:
    static bool ThreadsAvailable();

    explicit ThreadPool(unsigned workers = 2);
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;
    ~ThreadPool();

    void Submit(std::function<void()> work);
    // Blocks until nothing is queued or running.
    void WaitIdle();
    // Drops queued work that has not started; returns how many items were dropped.
    std::size_t CancelPending();
    unsigned WorkerCount() const { return static_cast<unsigned>(_workers.size()); }

private:
    void Run();
    static void RunGuarded(std::function<void()>& work);

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    std::vector<std::thread> _workers;
    unsigned _busy = 0;
    bool _stopping = false;
};

}  // namespace tuko::engine
