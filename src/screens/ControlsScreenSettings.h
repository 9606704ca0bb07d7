#pragma once

#include "engine/core/AnimationCurve.h"

namespace tuko {

// The idle bob of the persistent button layer: up by BobAmount and back within one loop.
struct ControlsScreenSettings {
    float _loopDuration = 3.0f;
    float _bobAmount = 4.0f;
    engine::AnimationCurve _bobEase = engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f},
                                                              {0.5f, 1.0f, 0.0f, 0.0f},
                                                              {1.0f, 0.0f, 0.0f, 0.0f}});

    float LoopDuration() const { return _loopDuration; }
    float BobAmount() const { return _bobAmount; }
    const engine::AnimationCurve& BobEase() const { return _bobEase; }
};

}  // namespace tuko
