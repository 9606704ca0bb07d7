/*
 * Runs queued callables on worker threads, or inside Submit itself when there are no workers. One
 * mutex guards the queue, the busy count and the stop flag; _wake rouses workers for work or
 * shutdown, and _idle rouses WaitIdle. Work runs with the mutex released, so an item may submit
 * more, but an item on a worker that calls WaitIdle waits for itself forever.
 */
#include "engine/core/ThreadPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace tuko::engine {

bool ThreadPool::ThreadsAvailable()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

ThreadPool::ThreadPool(unsigned workers)
{
    workers = ThreadsAvailable() ? std::max(workers, 1u) : 0u;
    _workers.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        _workers.emplace_back([this] { Run(); });
    }
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex, so a worker between testing its condition and falling asleep cannot
        // miss the notify.
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& worker : _workers) {
        worker.join();
    }
}

void ThreadPool::Submit(std::function<void()> work)
{
    if (_workers.empty()) {
        RunGuarded(work);
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(work));
    }
    _wake.notify_one();
}

void ThreadPool::WaitIdle()
{
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _queue.empty() && _busy == 0; });
}

std::size_t ThreadPool::CancelPending()
{
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_queue);
        // While an item still runs, the worker that finishes it sends this signal instead.
        if (_busy == 0) {
            _idle.notify_all();
        }
    }
    return dropped.size();  // destroyed outside the lock: captures may do anything
}

void ThreadPool::Run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) {
            return;  // stopping, and everything queued has run
        }
        auto work = std::move(_queue.front());
        _queue.pop_front();
        // Counted in the same locked stretch as the pop, so WaitIdle cannot see an empty queue and
        // miss this item.
        ++_busy;
        lock.unlock();
        RunGuarded(work);
        work = nullptr;  // its captures go before the pool reports idle
        lock.lock();
        --_busy;
        if (_queue.empty() && _busy == 0) {
            _idle.notify_all();
        }
    }
}

void ThreadPool::RunGuarded(std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception& error) {
        log::Error(std::string("a background work item failed: ") + error.what());
    } catch (...) {
        log::Error("a background work item failed");
    }
}

}  // namespace tuko::engine
