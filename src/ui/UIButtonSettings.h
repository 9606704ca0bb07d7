#pragma once

#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"

namespace tuko {

// The press animation of a button: the curve gives the fraction over time, so a curve that
// ends at 0 brings the button back to rest.
class UIButtonSettings {
public:
    UIButtonSettings() = default;
    UIButtonSettings(glm::vec3 pressDisplacement, float pressScale, float pressDuration, engine::AnimationCurve pressEase)
        : _pressDisplacement(pressDisplacement), _pressScale(pressScale), _pressDuration(pressDuration),
          _pressEase(std::move(pressEase))
    {
    }

    const glm::vec3& PressDisplacement() const { return _pressDisplacement; }
    float PressScale() const { return _pressScale; }
    float PressDuration() const { return _pressDuration; }
    const engine::AnimationCurve& PressEase() const { return _pressEase; }

private:
    glm::vec3 _pressDisplacement{0.0f};
    float _pressScale = 1.0f;
    float _pressDuration = 0.0f;
    engine::AnimationCurve _pressEase;
};

}  // namespace tuko
