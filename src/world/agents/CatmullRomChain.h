#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "foundation/CatmullRomSpline.h"
#include "foundation/ISpline.h"

namespace tuko {

// Centripetal Catmull-Rom segments over every four consecutive points, run one after another
// over 0..1 with an equal share each: from the second point to the second-to-last. Rebuilt in
// place for every trip, so a creature setting off allocates nothing once it has travelled.
class CatmullRomChain final : public ISpline {
public:
    // Needs at least four points; with fewer the chain is empty and stays at the origin.
    void Rebuild(const std::vector<glm::vec3>& points, float alpha = 0.5f);
    void Reserve(std::size_t points) { _segments.reserve(points); }

    glm::vec3 Evaluate(float t) const override;
    glm::vec3 EvaluateDerivative(float t) const override;
    std::size_t Count() const { return _segments.size(); }

private:
    const CatmullRomSpline* Locate(float t, float& localT) const;

    std::vector<CatmullRomSpline> _segments;
};

}  // namespace tuko
