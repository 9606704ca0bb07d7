#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace tuko::engine {

class Node;
class Tweens;

enum class LoopType : std::uint8_t { Restart, Yoyo };

class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;
    // Active and not paused (also while waiting out its delay).
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

    // Tweens inside a sequence are controlled through their sequence; these do nothing on them.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    void Pause() const;
    void Play() const;

    // Settings, chained: MoveLocal(n, p, 0.4f).SetDelay(0.1f).SetEase(Ease::OutBack).OnComplete(f)
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetEase(const AnimationCurve& curve) const;
    TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
    TweenHandle SetRelative(bool relative = true) const;
    TweenHandle SetTarget(const void* target) const;
    // Killed when the node is destroyed; also becomes the target unless one was set.
    TweenHandle SetLink(const Node& node) const;
    TweenHandle SetUnscaled(bool unscaled = true) const;
    TweenHandle OnStart(std::function<void()> callback) const;
    TweenHandle OnUpdate(std::function<void()> callback) const;
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Start from this value instead of the current one (applied at once as well).
    TweenHandle From(float value) const { return FromValue(glm::vec4(value, 0, 0, 0)); }
    TweenHandle From(const glm::vec2& value) const { return FromValue(glm::vec4(value, 0, 0)); }
    TweenHandle From(const glm::vec3& value) const { return FromValue(glm::vec4(value, 0)); }
    TweenHandle From(const glm::vec4& value) const { return FromValue(value); }
    TweenHandle From(const glm::quat& value) const;

    float Duration() const;
    float Delay() const;
    // Seconds played since the delay ended, over all loops.
    float Elapsed() const;
    const void* Target() const;

    bool operator==(const TweenHandle&) const = default;

private:
    friend class Tweens;
    friend class TweenSequence;
    TweenHandle(Tweens* owner, std::uint32_t slot, std::uint32_t generation) : _owner(owner), _slot(slot), _generation(generation) {}
    TweenHandle FromValue(const glm::vec4& value) const;

    Tweens* _owner = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace tuko::engine
