#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Subscription.h"

namespace tuko::engine {

// Multicast event. Subscribers run synchronously in subscription order. A handler may
// unsubscribe itself or any other subscriber while the event is being raised; a handler
// subscribed during a raise first runs on the next raise.
//
// Subscribe hands back a Subscription that removes the handler when it goes out of scope, so a
// listener keeps it as a field and forgets about it:
//     _solved = controller.Solved.Subscribe([this] { OnSolved(); });
// SubscribeUnscoped is the explicit form, for a handler that stays until someone calls
// Unsubscribe with its token (typically the handler itself, once it has seen what it waited for).
template <class... Args>
class Event {
public:
    using Token = std::uint32_t;
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        const Token token = SubscribeUnscoped(std::move(handler));
        if (!_link) {
            _link = std::make_shared<const detail::EventLink>(detail::EventLink{this, &UnsubscribeFrom});
        }
        return Subscription(_link, token);
    }

    Token SubscribeUnscoped(Handler handler)
    {
        const Token token = ++_lastToken;
        _entries.push_back({token, std::move(handler)});
        ++_live;
        return token;
    }

    void Unsubscribe(Token token)
    {
        for (auto& entry : _entries) {
            if (entry.token == token && token != 0) {
                entry.token = 0;
                --_live;
                break;
            }
        }
        Compact();
    }

    void Raise(Args... args)
    {
        if (_live == 0) {
            return;
        }
        ++_raising;
        // Entries live in a deque, so subscribing from a handler never moves the one running.
        const std::size_t count = _entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_entries[i].token != 0) {
                _entries[i].handler(args...);
            }
        }
        --_raising;
        Compact();
    }

    bool HasSubscribers() const { return _live > 0; }
    std::size_t SubscriberCount() const { return _live; }

    void Clear()
    {
        for (auto& entry : _entries) {
            entry.token = 0;
        }
        _live = 0;
        Compact();
    }

private:
    static void UnsubscribeFrom(void* event, Token token) { static_cast<Event*>(event)->Unsubscribe(token); }

    struct Entry {
        Token token;
        Handler handler;
    };

    void Compact()
    {
        if (_raising > 0 || _live == _entries.size()) {
            return;
        }
        std::erase_if(_entries, [](const Entry& e) { return e.token == 0; });
    }

    std::deque<Entry> _entries;
    std::size_t _live = 0;
    int _raising = 0;
    Token _lastToken = 0;
    std::shared_ptr<const detail::EventLink> _link;  // made on the first scoped subscription
};

}  // namespace tuko::engine
