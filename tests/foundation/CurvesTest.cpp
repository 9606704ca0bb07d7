/*
 * Compares the spline and curve classes with values worked out by hand, at their ends, in the
 * middle and on degenerate input. Single segments come first, then the composite that strings
 * segments together over one 0 to 1 range, and last the curve that maps its output onto a minimum
 * and maximum.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "foundation/CatmullRomSpline.h"
#include "foundation/CompositeSpline.h"
#include "foundation/CubicBezierCurve.h"
#include "foundation/QuadraticBezierCurve.h"
#include "foundation/RangeCurve.h"

namespace tuko {
namespace {

// Compares each component on its own. A failure is reported at these lines, not at the caller's,
// so look to the values to find the check that failed.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(CatmullRomSpline, EvenCollinearCentripetalRunsAtConstantSpeed)
{
    // The curve runs between the two middle points only, from x = 1 to x = 2. With even spacing t
    // = 0.25 gives x = 1.25, and the speed stays at 1.
    const CatmullRomSpline s({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.5f);
    ExpectNear(s.Evaluate(0.0f), {1, 0, 0});
    ExpectNear(s.Evaluate(1.0f), {2, 0, 0});
    for (const float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        ExpectNear(s.Evaluate(t), {1 + t, 0, 0});
        ExpectNear(s.EvaluateDerivative(t), {1, 0, 0}, 1e-3f);
    }
}

TEST(CatmullRomSpline, CoincidentPointsStayFinite)
{
    // p0 == p1: that spacing is taken as 1 instead of dividing by zero.
    const CatmullRomSpline s({1, 0, 0}, {1, 0, 0}, {2, 1, 0}, {4, 1, 0}, 0.5f);
    for (const float t : {0.0f, 0.3f, 1.0f}) {
        EXPECT_TRUE(Finite(s.Evaluate(t)));
        EXPECT_TRUE(Finite(s.EvaluateDerivative(t)));
    }
    ExpectNear(s.Evaluate(0.0f), {1, 0, 0});
    ExpectNear(s.Evaluate(1.0f), {2, 1, 0});

    const glm::vec3 p{3, 2, 1};
    const CatmullRomSpline still(p, p, p, p, 0.5f);
    ExpectNear(still.Evaluate(0.5f), p);
    EXPECT_EQ(still.EvaluateDerivative(0.5f), glm::vec3(0.0f)) << "no movement gives no heading";
}

TEST(CatmullRomSpline, ContinuousSegmentsMeet)
{
    const glm::vec3 pts[] = {{0, 0, 0}, {1, 0, 2}, {3, 1, 2}, {4, 0, 0}, {6, 0, -1}};
    const CatmullRomSpline a(pts[0], pts[1], pts[2], pts[3], 0.5f);
    // The new segment drops the first point and appends the given one, so it runs from pts[2] to
    // pts[3], starting where the first one ends.
    const CatmullRomSpline b = a.GetContinuous(pts[4]);
    ExpectNear(a.Evaluate(1.0f), b.Evaluate(0.0f));
    ExpectNear(b.Evaluate(1.0f), pts[3]);
    // Sampled just short of the joint, hence the wider tolerance.
    ExpectNear(a.EvaluateDerivative(0.9999f), b.EvaluateDerivative(0.0f), 1e-2f);
}

TEST(BezierCurves, ValuesDerivativesAndContinuation)
{
    const QuadraticBezierCurve q({0, 0, 0}, {1, 2, 0}, {2, 0, 0});
    // The weights at the middle are 1/4, 1/2 and 1/4: x = 0.5 + 0.5 = 1 and y = 0.5 * 2 = 1. The
    // end slopes are 2 * (p1 - p0) and 2 * (p2 - p1).
    ExpectNear(q.Evaluate(0.5f), {1, 1, 0});
    ExpectNear(q.EvaluateDerivative(0.0f), {2, 4, 0});
    ExpectNear(q.EvaluateDerivative(1.0f), {2, -4, 0});
    ExpectNear(QuadraticBezierCurve::Evaluate(q.p0, q.p1, q.p2, 0.25f), q.Evaluate(0.25f));
    const QuadraticBezierCurve next = q.GetContinuous({5, 0, 0});
    ExpectNear(next.p0, {2, 0, 0});
    // The control point is mirrored through the joint, 2 * (2, 0) - (1, 2) = (3, -2), which is
    // what keeps the slope equal on both sides.
    ExpectNear(next.p1, {3, -2, 0});
    ExpectNear(next.EvaluateDerivative(0.0f), q.EvaluateDerivative(1.0f));

    const CubicBezierCurve c({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    ExpectNear(c.Evaluate(0.0f), {0, 0, 0});
    ExpectNear(c.Evaluate(1.0f), {1, 0, 0});
    // The weights are 1/8, 3/8, 3/8 and 1/8, so x = 3/8 + 1/8 = 0.5 and y = 3/8 + 3/8 = 0.75.
    ExpectNear(c.Evaluate(0.5f), {0.5f, 0.75f, 0});
    ExpectNear(c.EvaluateDerivative(0.0f), {0, 3, 0});
    ExpectNear(c.EvaluateDerivative(0.5f), {1.5f, 0, 0});
}

// Records the local t each segment is asked for.
struct Probe final : ISpline {
    float id;
    explicit Probe(float i) : id(i) {}
    // The answer carries the segment's id in x and the local t in y; z tells a position (0) from a
    // derivative (1).
    glm::vec3 Evaluate(float t) const override { return {id, t, 0}; }
    glm::vec3 EvaluateDerivative(float t) const override { return {id, t, 1}; }
};

TEST(CompositeSpline, EqualSharesPerSegment)
{
    std::vector<std::unique_ptr<ISpline>> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(std::make_unique<Probe>(static_cast<float>(i)));
    }
    const CompositeSpline spline(std::move(parts));
    // Four segments take a quarter each: 0.3 * 4 = 1.2 means segment 1 at 0.2. A value on a
    // boundary belongs to the segment that starts there, except 1, which is the end of the last
    // one. Values outside 0 to 1 are clamped.
    const struct {
        float t;
        float segment;
        float local;
    } cases[] = {{0.3f, 1, 0.2f}, {1.0f, 3, 1.0f}, {0.0f, 0, 0.0f}, {0.5f, 2, 0.0f}, {-1.0f, 0, 0.0f}, {2.0f, 3, 1.0f}};
    for (const auto& c : cases) {
        ExpectNear(spline.Evaluate(c.t), {c.segment, c.local, 0});
        // The segment's derivative comes back as it is, not multiplied by the number of segments.
        ExpectNear(spline.EvaluateDerivative(c.t), {c.segment, c.local, 1});
    }
    EXPECT_EQ(CompositeSpline().Evaluate(0.5f), glm::vec3(0.0f));
    EXPECT_EQ(CompositeSpline().EvaluateDerivative(0.5f), glm::vec3(0.0f));
}

TEST(CompositeSpline, CatmullRomRouteRunsFromSecondToSecondToLastPoint)
{
    const std::vector<glm::vec3> route{{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {4, 0, 0}};
    std::vector<CatmullRomSpline> segments;
    // A segment needs four points, so five points give two segments. Adding to i, rather than
    // subtracting from the unsigned size, keeps a short route from wrapping round.
    for (std::size_t i = 0; i + 3 < route.size(); ++i) {
        segments.emplace_back(route[i], route[i + 1], route[i + 2], route[i + 3], 0.5f);
    }
    const CompositeSpline spline(segments);
    ASSERT_EQ(spline.Count(), 2u);
    ExpectNear(spline.Evaluate(0.0f), route[1]);
    ExpectNear(spline.Evaluate(0.5f), route[2]);
    ExpectNear(spline.Evaluate(1.0f), route[3]);
}

TEST(RangeCurve, DefaultCurveIsMaxAndCurveValuesAreClamped)
{
    const RangeCurve flat(2.0f, 5.0f);
    for (const float t : {0.0f, 0.4f, 1.0f, 7.0f}) {
        EXPECT_FLOAT_EQ(flat.Evaluate(t), 5.0f);
    }
    EXPECT_FLOAT_EQ(RangeCurve().Evaluate(0.3f), 1.0f);

    const RangeCurve linear(engine::AnimationCurve::Linear(), 2.0f, 4.0f);
    // 2 + 0.25 * (4 - 2) = 2.5.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);

    // A curve from -1 to 2 leaves 0..1 at both ends.
    const RangeCurve wide(engine::AnimationCurve::Linear(0, -1, 1, 2), 10.0f, 20.0f);
    // The curve's -1 is clamped to 0 and its 2 to 1, giving the minimum and the maximum; halfway
    // it is 0.5, which needs no clamping.
    EXPECT_FLOAT_EQ(wide.Evaluate(0.0f), 10.0f);
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 20.0f);
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 15.0f);
}

}  // namespace
}  // namespace tuko
