#pragma once

#include <cstdint>
#include <memory>
#include <utility>

namespace tuko::engine {

namespace detail {

// Owned by an event for as long as it lives; subscriptions see it weakly, so a subscription
// that outlives its event finds it gone and does nothing.
struct EventLink {
    void* event;
    void (*unsubscribe)(void* event, std::uint32_t token);
};

}  // namespace detail

// A handler's place on an event, removed when the subscription is destroyed or reset. Move-only;
// a moved-from or default subscription holds nothing. Reset is safe from inside the handler
// while the event is raised, and after the event itself is gone.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<const detail::EventLink> link, std::uint32_t token)
        : _link(std::move(link)), _token(token)
    {
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : _link(std::move(other._link)), _token(std::exchange(other._token, 0))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _link = std::move(other._link);
            _token = std::exchange(other._token, 0);
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (_token == 0) {
            return;
        }
        if (const auto link = _link.lock()) {
            link->unsubscribe(link->event, _token);
        }
        _link.reset();
        _token = 0;
    }

    // True until reset, moved from, or its event is destroyed.
    bool Active() const { return _token != 0 && !_link.expired(); }

private:
    std::weak_ptr<const detail::EventLink> _link;
    std::uint32_t _token = 0;
};

}  // namespace tuko::engine
