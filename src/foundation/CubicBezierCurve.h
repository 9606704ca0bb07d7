/*
 * Evaluates a cubic Bezier curve and its derivative by weighting four control points. The static
 * forms take the points as arguments, and the overrides pass them the stored ones. Neither clamps
 * t, so values outside 0..1 extrapolate.
 */
#pragma once

#include <glm/vec3.hpp>

#include "foundation/ISpline.h"

namespace tuko {

class CubicBezierCurve final : public ISpline {
public:
    CubicBezierCurve() = default;
    CubicBezierCurve(const glm::vec3& p0_, const glm::vec3& p1_, const glm::vec3& p2_, const glm::vec3& p3_)
        : p0(p0_), p1(p1_), p2(p2_), p3(p3_) {}

    static glm::vec3 Evaluate(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float t)
    {
        const float u = 1.0f - t;
        return (u * u * u) * p0 + (3.0f * u * u * t) * p1 + (3.0f * u * t * t) * p2 + (t * t * t) * p3;
    }
    static glm::vec3 EvaluateDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                                        float t)
    {
        const float u = 1.0f - t;
        // This is the true derivative, with its length kept, unlike the unit heading of
        // CatmullRomSpline. At t = 0 it is 3 * (p1 - p0).
        return (3.0f * u * u) * (p1 - p0) + (6.0f * u * t) * (p2 - p1) + (3.0f * t * t) * (p3 - p2);
    }

    glm::vec3 Evaluate(float t) const override { return Evaluate(p0, p1, p2, p3, t); }
    glm::vec3 EvaluateDerivative(float t) const override { return EvaluateDerivative(p0, p1, p2, p3, t); }
    // Continues from p3 with the same tangent; the caller gives the new far control and end.
    CubicBezierCurve GetContinuous(const glm::vec3& control, const glm::vec3& end) const
    {
        // The near control is p2 mirrored through p3: p2.x = 1 and p3.x = 3 give 5, so the
        // derivative matches on both sides of the join.
        return {p3, p3 + (p3 - p2), control, end};
    }

    glm::vec3 p0{0.0f}, p1{0.0f}, p2{0.0f}, p3{0.0f};
};

}  // namespace tuko
