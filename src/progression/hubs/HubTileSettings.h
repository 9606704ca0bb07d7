#pragma once

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"

namespace tuko {

// How a locked hub tile refuses a tap: a short sideways wobble that ends where it began.
struct HubTileSettings {
    glm::vec3 shakeStrength{0.0f};
    float shakeDuration = 0.0f;
    engine::AnimationCurve shakeEase = engine::AnimationCurve::Linear();

    const glm::vec3& ShakeStrength() const { return shakeStrength; }
    float ShakeDuration() const { return shakeDuration; }
    const engine::AnimationCurve& ShakeEase() const { return shakeEase; }

    // The board tiles' shake, scaled up for the hub's bigger tiles.
    static HubTileSettings Authored()
    {
        HubTileSettings s;
        s.shakeStrength = glm::vec3(0.18f, 0.0f, 0.0f);
        s.shakeDuration = 0.34f;
        s.shakeEase = engine::AnimationCurve({{0.0f, 0.0f, 8.0f, 8.0f},
                                              {0.14f, 1.0f, 0.0f, 0.0f},
                                              {0.36f, -0.75f, 0.0f, 0.0f},
                                              {0.58f, 0.45f, 0.0f, 0.0f},
                                              {0.8f, -0.18f, 0.0f, 0.0f},
                                              {1.0f, 0.0f, 0.0f, 0.0f}});
        return s;
    }
};

}  // namespace tuko
