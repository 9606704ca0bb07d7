#include "foundation/EventScheduler.h"

#include "foundation/GameLoop.h"

namespace tuko {

void EventScheduler::Schedule(float delay, std::function<void()> callback)
{
    if (!_subscribed) {
        _subscribed = true;
        GameLoop::UpdateFrame.SubscribeUnscoped([](float dt) { Tick(dt); });
    }
    const float now = static_cast<float>(GameLoop::Time());
    _events.push_back({now + delay, std::move(callback)});
}

void EventScheduler::Tick(float /*deltaTime*/)
{
    const float now = static_cast<float>(GameLoop::Time());
    // Backwards, so that due callbacks fire newest first and anything they schedule lands
    // behind the walk, on a later frame.
    for (std::size_t i = _events.size(); i-- > 0;) {
        if (i >= _events.size() || _events[i].FireTime > now) {
            continue;
        }
        std::function<void()> callback = std::move(_events[i].Callback);
        _events.erase(_events.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) {
            callback();
        }
    }
}

}  // namespace tuko
