#pragma once

#include <functional>
#include <vector>

namespace tuko {

// One-shot callbacks on game time, fired from the frame tick. There is no cancel.
class EventScheduler {
public:
    struct TimedEventData {
        float FireTime = 0.0f;
        std::function<void()> Callback;
    };

    static void Schedule(float delay, std::function<void()> callback);
    static std::size_t PendingCount() { return _events.size(); }
    // Drops every pending callback (a new game session, tests).
    static void Clear() { _events.clear(); }

private:
    static void Tick(float deltaTime);

    static inline std::vector<TimedEventData> _events;
    static inline bool _subscribed = false;
};

}  // namespace tuko
