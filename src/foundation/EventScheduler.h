#pragma once

#include <functional>
#include <vector>

#include "engine/core/Subscription.h"

namespace tuko {

// One-shot callbacks on game time, fired from the frame tick. There is no cancel.
//
// The pending callbacks belong to the active scene (a service of it), so they go with it;
// the class-wide calls reach that scene's list.
class EventScheduler {
public:
    struct TimedEventData {
        float FireTime = 0.0f;
        std::function<void()> Callback;
    };

    // Outside any scene there is no game time to wait on: the callback is dropped, with a warning.
    static void Schedule(float delay, std::function<void()> callback);
    static std::size_t PendingCount();
    // Drops every pending callback (a new game session).
    static void Clear();

    EventScheduler();

private:
    void Tick();

    std::vector<TimedEventData> _events;
    engine::Subscription _frame;
};

}  // namespace tuko
