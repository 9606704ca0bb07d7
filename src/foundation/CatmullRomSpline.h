#pragma once

#include <glm/vec3.hpp>

#include "foundation/ISpline.h"

namespace tuko {

// The segment from p1 (t = 0) to p2 (t = 1) of a non-uniform Catmull-Rom spline whose knot
// spacing is |p[i+1] - p[i]|^alpha (0 uniform, 0.5 centripetal, 1 chordal). p0 only shapes
// the start tangent, so it is not kept.
class CatmullRomSpline final : public ISpline {
public:
    static constexpr float Epsilon = 0.0001f;

    CatmullRomSpline() = default;
    CatmullRomSpline(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float alpha);

    glm::vec3 Evaluate(float t) const override;
    // Unit heading at t (a finite difference), or zero where the curve does not move.
    glm::vec3 EvaluateDerivative(float t) const override;
    // The next segment along the same points.
    CatmullRomSpline GetContinuous(const glm::vec3& p4) const;

    glm::vec3 p1{0.0f}, p2{0.0f}, p3{0.0f};
    glm::vec3 c0{0.0f}, c1{0.0f}, c2{0.0f};
    float alpha = 0.0f;
};

}  // namespace tuko
