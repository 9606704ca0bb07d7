#pragma once

namespace tuko {

// A frame's durations, handed around as one value.
struct FrameData {
    FrameData(float deltaTime, float unscaledDeltaTime, float fixedAlpha)
        : _deltaTime(deltaTime), _unscaledDeltaTime(unscaledDeltaTime), _fixedAlpha(fixedAlpha) {}

    float DeltaTime() const { return _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    float FixedAlpha() const { return _fixedAlpha; }

private:
    float _deltaTime;
    float _unscaledDeltaTime;
    float _fixedAlpha;
};

}  // namespace tuko
