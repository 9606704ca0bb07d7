/*
 * Evaluates a parabolic curve from three control points: it runs from p0 to p2 and bends towards
 * p1. The static functions hold the formulas for loose points, and the overrides feed them the
 * stored ones.
 */
#pragma once

#include <glm/vec3.hpp>

#include "foundation/ISpline.h"

namespace tuko {

class QuadraticBezierCurve final : public ISpline {
public:
    QuadraticBezierCurve() = default;
    QuadraticBezierCurve(const glm::vec3& p0_, const glm::vec3& p1_, const glm::vec3& p2_) : p0(p0_), p1(p1_), p2(p2_) {}

    static glm::vec3 Evaluate(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t)
    {
        const float u = 1.0f - t;
        return (u * u) * p0 + (2.0f * u * t) * p1 + (t * t) * p2;
    }
    // The true derivative, not normalised.
    static glm::vec3 EvaluateDerivative(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float t)
    {
        // At t = 0 this is 2 * (p1 - p0), at t = 1 it is 2 * (p2 - p1); GetContinuous relies on
        // that when it mirrors p1 about p2.
        return (2.0f * (1.0f - t)) * (p1 - p0) + (2.0f * t) * (p2 - p1);
    }

    glm::vec3 Evaluate(float t) const override { return Evaluate(p0, p1, p2, t); }
    glm::vec3 EvaluateDerivative(float t) const override { return EvaluateDerivative(p0, p1, p2, t); }
    // Continues from p2 with the same tangent, so the join has no kink.
    QuadraticBezierCurve GetContinuous(const glm::vec3& end) const { return {p2, p2 + (p2 - p1), end}; }

    glm::vec3 p0{0.0f}, p1{0.0f}, p2{0.0f};
};

}  // namespace tuko
