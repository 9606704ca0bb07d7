/*
 * Spreads one parameter over a list of owned splines. Locate turns it into a segment and a
 * position on that segment, and both evaluators pass the call on; an empty list gives zero.
 */
#include "foundation/CompositeSpline.h"

#include <algorithm>

namespace tuko {

CompositeSpline::CompositeSpline(std::vector<std::unique_ptr<ISpline>> splines) : _splines(std::move(splines))
{
    // Nulls go before the step is computed, so they take no share of the range and the evaluators
    // can dereference every entry.
    std::erase(_splines, nullptr);
    UpdateStep();
}

void CompositeSpline::UpdateStep()
{
    _splineStep = _splines.empty() ? 1.0f : 1.0f / static_cast<float>(_splines.size());
}

void CompositeSpline::Locate(float t, std::size_t& index, float& localT) const
{
    const std::size_t n = _splines.size();
    t = std::clamp(t, 0.0f, 1.0f);
    // At t = 1 the product equals n, so it is held to the last index. With four splines, t = 0.625
    // gives index 2 and localT 0.5.
    index = std::min(static_cast<std::size_t>(t * static_cast<float>(n)), n > 0 ? n - 1 : 0);
    localT = (t - _splineStep * static_cast<float>(index)) / _splineStep;
}

glm::vec3 CompositeSpline::Evaluate(float t) const
{
    if (_splines.empty()) {
        return glm::vec3(0.0f);
    }
    std::size_t index;
    float localT;
    Locate(t, index, localT);
    return _splines[index]->Evaluate(localT);
}

glm::vec3 CompositeSpline::EvaluateDerivative(float t) const
{
    if (_splines.empty()) {
        return glm::vec3(0.0f);
    }
    std::size_t index;
    float localT;
    Locate(t, index, localT);
    return _splines[index]->EvaluateDerivative(localT);
}

}  // namespace tuko
