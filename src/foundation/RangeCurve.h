#pragma once

#include "engine/core/AnimationCurve.h"

namespace tuko {

// A value range shaped by a curve: fed a uniform random number, the curve shapes how the
// results spread between Min and Max. The default curve is constant 1 (always Max).
class RangeCurve {
public:
    RangeCurve() = default;
    RangeCurve(float min, float max) : _min(min), _max(max) {}
    RangeCurve(engine::AnimationCurve curve, float min, float max) : _curve(std::move(curve)), _min(min), _max(max) {}

    // Min + (Max - Min) * curve(t), the curve's value clamped to 0..1.
    float Evaluate(float t) const;

    float Min() const { return _min; }
    float Max() const { return _max; }
    const engine::AnimationCurve& Curve() const { return _curve; }

private:
    engine::AnimationCurve _curve = engine::AnimationCurve::Constant(1.0f);
    float _min = 0.0f;
    float _max = 1.0f;
};

}  // namespace tuko
