#pragma once

#include "engine/core/AnimationCurve.h"

namespace tuko {

// The gentle up-and-down of the controls overlay. bobEase shapes one loop; a curve that
// starts and ends at 0 makes the overlay rise and settle back each loop.
struct BobSettings {
    float loopDuration = 2.0f;
    float bobAmount = 0.0f;
    engine::AnimationCurve bobEase;
};

}  // namespace tuko
