#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/TweenHandle.h"

namespace tuko::engine {

class Node;
class Tweens;

// A timeline of tweens, intervals and callbacks. Append places after everything so far, Join
// at the same time as the last tween placed, Insert at a given time.
class TweenSequence {
public:
    TweenSequence() = default;

    TweenSequence Append(TweenHandle tween) const;
    TweenSequence Join(TweenHandle tween) const;
    TweenSequence Insert(float atSeconds, TweenHandle tween) const;
    TweenSequence AppendInterval(float seconds) const;
    TweenSequence AppendCallback(std::function<void()> callback) const;
    TweenSequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    TweenSequence SetDelay(float seconds) const;
    // A count, or -1 for endless; every loop restarts the timeline.
    TweenSequence SetLoops(int loops) const;
    TweenSequence SetTarget(const void* target) const;
    TweenSequence SetLink(const Node& node) const;
    TweenSequence SetUnscaled(bool unscaled = true) const;
    TweenSequence OnStart(std::function<void()> callback) const;
    TweenSequence OnComplete(std::function<void()> callback) const;

    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;
    // One loop of the timeline, without the delay.
    float Duration() const;

    bool operator==(const TweenSequence&) const = default;

private:
    friend class Tweens;
    TweenSequence(Tweens* owner, std::uint32_t slot, std::uint32_t generation) : _owner(owner), _slot(slot), _generation(generation) {}

    Tweens* _owner = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace tuko::engine
