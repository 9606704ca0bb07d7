/*
 * Splits 0..1 evenly among the segments: Locate turns t into one segment and a local t, which both
 * evaluators then hand to it.
 */
#include "world/agents/CatmullRomChain.h"

#include <algorithm>

namespace tuko {

void CatmullRomChain::Rebuild(const std::vector<glm::vec3>& points, float alpha)
{
    _segments.clear();
    // Written as i + 3 because size() - 3 would wrap around with fewer than three points.
    for (std::size_t i = 0; i + 3 < points.size(); ++i) {
        _segments.emplace_back(points[i], points[i + 1], points[i + 2], points[i + 3], alpha);
    }
}

const CatmullRomSpline* CatmullRomChain::Locate(float t, float& localT) const
{
    if (_segments.empty()) {
        return nullptr;
    }
    const std::size_t n = _segments.size();
    const float share = 1.0f / static_cast<float>(n);
    t = std::clamp(t, 0.0f, 1.0f);
    // With four segments, 0.6 gives index 2 and a local t of 0.4; min keeps t = 1 in the last one.
    const std::size_t index = std::min(static_cast<std::size_t>(t * static_cast<float>(n)), n - 1);
    localT = (t - share * static_cast<float>(index)) / share;
    return &_segments[index];
}

glm::vec3 CatmullRomChain::Evaluate(float t) const
{
    float localT = 0.0f;
    const CatmullRomSpline* segment = Locate(t, localT);
    return segment ? segment->Evaluate(localT) : glm::vec3(0.0f);
}

glm::vec3 CatmullRomChain::EvaluateDerivative(float t) const
{
    float localT = 0.0f;
    const CatmullRomSpline* segment = Locate(t, localT);
    return segment ? segment->EvaluateDerivative(localT) : glm::vec3(0.0f);
}

}  // namespace tuko
