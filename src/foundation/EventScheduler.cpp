/*
 * Keeps callbacks with the game time at which they fall due, and runs them when GameLoop raises
 * UpdateFrame. The static calls look up the active scene's instance, while Tick works on the
 * instance that subscribed.
 */
#include "foundation/EventScheduler.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "foundation/GameLoop.h"

namespace tuko {

namespace {

EventScheduler* ActiveScheduler()
{
    engine::Scene* scene = engine::Scene::Active();
    return scene ? &scene->Service<EventScheduler>() : nullptr;
}

}  // namespace

// The handler captures this, so the object must stay at one address while the subscription lives.
EventScheduler::EventScheduler() : _frame(GameLoop::UpdateFrame.Subscribe([this](float) { Tick(); })) {}

void EventScheduler::Schedule(float delay, std::function<void()> callback)
{
    EventScheduler* scheduler = ActiveScheduler();
    if (!scheduler) {
        engine::log::Warning("scheduler: a callback was scheduled with no scene running; it will not fire");
        return;
    }
    const float now = static_cast<float>(GameLoop::Time());
    // A delay of zero or less does not fire here; the entry waits for a Tick.
    scheduler->_events.push_back({now + delay, std::move(callback)});
}

std::size_t EventScheduler::PendingCount()
{
    const engine::Scene* scene = engine::Scene::Active();
    const EventScheduler* scheduler = scene ? scene->FindService<EventScheduler>() : nullptr;
    return scheduler ? scheduler->_events.size() : 0;
}

void EventScheduler::Clear()
{
    if (engine::Scene* scene = engine::Scene::Active()) {
        if (EventScheduler* scheduler = scene->FindService<EventScheduler>()) {
            scheduler->_events.clear();
        }
    }
}

void EventScheduler::Tick()
{
    const float now = static_cast<float>(GameLoop::Time());
    // Backwards, so that due callbacks fire newest first and anything they schedule lands
    // behind the walk, on a later frame.
    for (std::size_t i = _events.size(); i-- > 0;) {
        // A callback may call Clear and shorten the list during the walk, so the index is checked
        // again before use.
        if (i >= _events.size() || _events[i].FireTime > now) {
            continue;
        }
        // The callback is moved out and its entry erased before the call, because a callback that
        // schedules another can make the vector reallocate.
        std::function<void()> callback = std::move(_events[i].Callback);
        _events.erase(_events.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) {
            callback();
        }
    }
}

}  // namespace tuko
