#pragma once

#include <algorithm>
#include <cstdint>

namespace tuko::engine {

// The frame's view of time. Game time is scaled by the timescale; unscaled time is real time.
// Only the frame loop advances it.
class Clock {
public:
    double Time() const { return _time; }
    double UnscaledTime() const { return _unscaledTime; }
    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    std::uint64_t FrameCount() const { return _frameCount; }
    // Physics steps run so far (counted as each one begins).
    std::uint64_t PhysicsStepCount() const { return _physicsStepCount; }

    float Timescale() const { return _timescale; }
    void SetTimescale(float value) { _timescale = std::max(value, 0.0f); }

    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = std::max(seconds, 0.001f); }
    // Physics catch-up per frame; longer stalls drop physics time instead of spiralling.
    float MaxPhysicsCatchUp() const { return _maxPhysicsCatchUp; }
    void SetMaxPhysicsCatchUp(float seconds) { _maxPhysicsCatchUp = std::max(seconds, _fixedDeltaTime); }
    // How far game time has run past the last physics step, as a fraction of a step.
    float FixedAlpha() const { return _fixedAlpha; }

    // A single frame longer than this counts as this long in game time (a stalled window must
    // not make the game jump ahead). Unscaled time always runs in full.
    float MaxDeltaTime() const { return _maxDeltaTime; }
    void SetMaxDeltaTime(float seconds) { _maxDeltaTime = std::max(seconds, 0.0f); }

private:
    friend class FrameLoop;

    double _time = 0.0;
    double _unscaledTime = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _timescale = 1.0f;
    float _fixedDeltaTime = 0.02f;
    float _maxPhysicsCatchUp = 0.1f;
    float _fixedAlpha = 0.0f;
    float _maxDeltaTime = 1.0f / 3.0f;
    std::uint64_t _frameCount = 0;
    std::uint64_t _physicsStepCount = 0;
};

}  // namespace tuko::engine
