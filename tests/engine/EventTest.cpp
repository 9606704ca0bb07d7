/*
 * Checks that Event calls its handlers in order of subscription and copes with changes made during
 * a Raise: a removed handler is skipped at once, an added one waits for the next Raise.
 */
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
    Event<int>::Token first = event.Subscribe([&](int v) {
        calls.push_back(1 * 100 + v);
        event.Unsubscribe(first);   // itself
        event.Unsubscribe(second);  // another, not yet called
        // The handler has already removed itself but still uses its captures, so they must live
        // until it returns.
        event.Subscribe([&](int w) { calls.push_back(400 + w); });
    });
    second = event.Subscribe([&](int v) { calls.push_back(200 + v); });
    event.Subscribe([&](int v) { calls.push_back(300 + v); });

    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{101, 301}));
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{302, 402}));

    Event<> empty;
    empty.Raise();
    EXPECT_FALSE(empty.HasSubscribers());
}

}  // namespace
}  // namespace tuko::engine
