#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Event.h"

namespace tuko::engine {
namespace {

TEST(Event, OrderAndChangesDuringRaise)
{
    Event<int> event;
    std::vector<int> calls;
    Event<int>::Token second = 0;
    Event<int>::Token first = event.SubscribeUnscoped([&](int v) {
        calls.push_back(1 * 100 + v);
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // another, not yet called
        event.SubscribeUnscoped([&](int w) { calls.push_back(400 + w); });
    });
    second = event.SubscribeUnscoped([&](int v) { calls.push_back(200 + v); });
    event.SubscribeUnscoped([&](int v) { calls.push_back(300 + v); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 301}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{302, 402}));

    Event<> empty;
    empty.Raise();
    EXPECT_FALSE(empty.HasSubscribers());
}

TEST(Event, ScopedSubscriptionEndsWithItsOwner)
{
    Event<int> event;
    std::vector<int> calls;
    {
        const Subscription scoped = event.Subscribe([&](int v) { calls.push_back(v); });
        event.Raise(1);
    }
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_FALSE(event.HasSubscribers());

    // Moving hands the handler on; assigning over a live subscription ends the old handler.
    Subscription a = event.Subscribe([&](int v) { calls.push_back(10 + v); });
    Subscription b = std::move(a);
    EXPECT_FALSE(a.Active());
    EXPECT_TRUE(b.Active());
    b = event.Subscribe([&](int v) { calls.push_back(20 + v); });
    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<int>{23}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(Event, ScopedSubscriptionResetDuringRaiseAndAfterTheEvent)
{
    std::vector<int> calls;
    Subscription once;
    Subscription later;
    {
        Event<int> event;
        // A handler that waits for one value resets its own subscription; the one after it still runs.
        once = event.Subscribe([&](int v) {
            calls.push_back(v);
            if (v == 2) {
                once.Reset();
            }
        });
        later = event.Subscribe([&](int v) { calls.push_back(100 + v); });
        event.Raise(1);
        event.Raise(2);
        event.Raise(3);
        EXPECT_FALSE(once.Active());
        EXPECT_TRUE(later.Active());
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 101, 2, 102, 103}));
    // The event is gone first: the subscription knows, and letting it go touches nothing.
    EXPECT_FALSE(later.Active());
    later.Reset();
}

}  // namespace
}  // namespace tuko::engine
