/*
 * Turns four control points into one cubic for the stretch between the middle two. The constructor
 * derives c0, c1 and c2 once, and evaluation reads only those and p1, so changing p2, p3 or alpha
 * afterwards does not reshape the curve.
 */
#include "foundation/CatmullRomSpline.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace tuko {
namespace {

// Coincident points would divide by zero; spacing 1 keeps the segment finite.
float Spacing(const glm::vec3& a, const glm::vec3& b, float alpha)
{
    const glm::vec3 d = b - a;
    const float squared = glm::dot(d, d);
    // The length is still squared here, hence the halved exponent: with alpha 0.5, points 4 apart
    // give 16^0.25 = 2.
    return squared < 1e-10f ? 1.0f : std::pow(squared, alpha * 0.5f);
}

}  // namespace

CatmullRomSpline::CatmullRomSpline(const glm::vec3& p0, const glm::vec3& p1_, const glm::vec3& p2_, const glm::vec3& p3_,
                                   float alpha_)
    : p1(p1_), p2(p2_), p3(p3_), alpha(alpha_)
{
    const float d01 = Spacing(p0, p1, alpha);
    const float d12 = Spacing(p1, p2, alpha);
    const float d23 = Spacing(p2, p3, alpha);
    // The factor d12 rescales the tangent from knot spacing to t over 0..1. With alpha 0 every
    // spacing is 1 and m1 becomes (p2 - p0) / 2.
    const glm::vec3 m1 = d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12);
    const glm::vec3 m2 = d12 * ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23);
    c0 = m1;
    c1 = 3.0f * p2 - 3.0f * p1 - 2.0f * m1 - m2;
    c2 = 2.0f * p1 - 2.0f * p2 + m1 + m2;
}

glm::vec3 CatmullRomSpline::Evaluate(float t) const
{
    return p1 + c0 * t + c1 * (t * t) + c2 * (t * t * t);
}

glm::vec3 CatmullRomSpline::EvaluateDerivative(float t) const
{
    const glm::vec3 step = Evaluate(t + Epsilon) - Evaluate(t);
    const float length = glm::length(step);
    if (length <= 0.00001f) {
        return glm::vec3(0.0f);
    }
    return step / length;
}

CatmullRomSpline CatmullRomSpline::GetContinuous(const glm::vec3& p4) const
{
    // p0 of the next segment is our p1.
    return CatmullRomSpline(p1, p2, p3, p4, alpha);
}

}  // namespace tuko
