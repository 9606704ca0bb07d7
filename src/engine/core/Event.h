#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace tuko::engine {

// Multicast event. Subscribers run synchronously in subscription order. A handler may
// unsubscribe itself or any other subscriber while the event is being raised; a handler
// subscribed during a raise first runs on the next raise.
template <class... Args>
class Event {
public:
    using Token = std::uint32_t;
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    Token Subscribe(Handler handler)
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
};

}  // namespace tuko::engine
