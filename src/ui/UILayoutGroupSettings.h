#pragma once

#include <utility>

#include "engine/core/AnimationCurve.h"

namespace tuko {

// How entries of a sinking list drop away and tilt towards the edges of the view.
class UILayoutGroupSettings {
public:
    UILayoutGroupSettings() = default;
    UILayoutGroupSettings(engine::AnimationCurve sinkCurve, float sinkAmount, float rotateAmount)
        : _sinkCurve(std::move(sinkCurve)), _sinkAmount(sinkAmount), _rotateAmount(rotateAmount)
    {
    }

    const engine::AnimationCurve& SinkCurve() const { return _sinkCurve; }
    float SinkAmount() const { return _sinkAmount; }
    float RotateAmount() const { return _rotateAmount; }  // degrees

private:
    engine::AnimationCurve _sinkCurve;
    float _sinkAmount = 0.0f;
    float _rotateAmount = 0.0f;
};

}  // namespace tuko
