/*
 * Measures distances between hex cells and converts between cells and positions on a plane. The
 * way back from a position computes fractional cube coordinates, rounds them, then repairs one
 * axis so that the three still sum to zero. The 3D forms reuse the 2D ones, with z as the plane's
 * second axis.
 */
#include "foundation/HexCoordinates.h"

#include <cmath>
#include <cstdlib>

#include "foundation/HexLayout.h"

namespace tuko {

std::string HexCoordinates::ToString() const
{
    return std::to_string(Q) + "," + std::to_string(R);
}

namespace {
std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

std::int64_t SumOfAbsoluteDifferences(HexCoordinates a, HexCoordinates b)
{
    // Widening to 64 bits first keeps the difference of two far-apart 32-bit values from
    // overflowing.
    return Abs64(static_cast<std::int64_t>(a.Q) - b.Q) + Abs64(static_cast<std::int64_t>(a.R) - b.R) +
           Abs64(static_cast<std::int64_t>(a.S) - b.S);
}

// Halves go to the even neighbour, computed in double.
double RoundHalfEven(float value) { return std::nearbyint(static_cast<double>(value)); }
}  // namespace

std::int32_t HexCoordinates::Distance(HexCoordinates a, HexCoordinates b)
{
    // A step changes two axes by one each, hence the halving: from (0,0,0) to (2,-1,-1) the sum is
    // 4 and the distance 2.
    return static_cast<std::int32_t>(SumOfAbsoluteDifferences(a, b) / 2);
}

std::int32_t HexCoordinates::DistanceValue(HexCoordinates a, HexCoordinates b)
{
    return static_cast<std::int32_t>(SumOfAbsoluteDifferences(a, b));
}

Vector2 HexCoordinates::CoordinatesToPosition2D(HexCoordinates c) { return HexLayout::Position2D(c); }

Vector3 HexCoordinates::CoordinatesToPosition3D(HexCoordinates c)
{
    const Vector2 p = CoordinatesToPosition2D(c);
    return {p.x, 0.0f, p.y};
}

HexCoordinates HexCoordinates::Position2DToCoordinates(Vector2 p)
{
    const float q = p.x * 0.6666667f;
    const float ry = p.y * 0.5773503f;
    const float rx = p.x * -0.3333333f;
    const float r = ry + rx;
    const float s = -q - r;

    // The default rounding mode is round-to-nearest-even, which nearbyint follows.
    const double rq = RoundHalfEven(q);
    const double rr = RoundHalfEven(r);
    const double rs = RoundHalfEven(s);
    auto qi = static_cast<std::int32_t>(rq);
    auto ri = static_cast<std::int32_t>(rr);
    auto si = static_cast<std::int32_t>(rs);

    const float dq = std::fabs(static_cast<float>(qi) - q);
    const float dr = std::fabs(static_cast<float>(ri) - r);
    const float ds = std::fabs(static_cast<float>(si) - s);
    // Rounding each axis alone can break the zero sum, so the axis with the largest error is
    // rebuilt from the other two. For 0.4, 0.3, -0.7 rounding gives 0, 0, -1; q is furthest off
    // and becomes 1.
    if (dq > dr && dq > ds) {
        qi = -ri - si;
    } else if (dr > ds) {
        ri = -qi - si;
    } else {
        si = -qi - ri;
    }
    return {qi, ri, si};
}

HexCoordinates HexCoordinates::Position3DToCoordinates(Vector3 p)
{
    // The height p.y is ignored, so points above one another fall in the same cell.
    return Position2DToCoordinates({p.x, p.z});
}

}  // namespace tuko
