/*
 * Blends between the bounds by the clamped curve value: bounds 2 and 6 at 0.5 give 4.
 */
#include "foundation/RangeCurve.h"

#include <algorithm>

namespace tuko {

float RangeCurve::Evaluate(float t) const
{
    return _min + (_max - _min) * std::clamp(_curve.Evaluate(t), 0.0f, 1.0f);
}

}  // namespace tuko
