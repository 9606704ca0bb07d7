#include <gtest/gtest.h>

#include "foundation/HexCoordinates.h"
#include "foundation/HexLayout.h"

namespace tuko {
namespace {

TEST(HexCoordinates, ConstructionTextAndMeasures)
{
    const HexCoordinates c(2, -1);
    EXPECT_EQ(c.S, -1);
    EXPECT_EQ(c.ToString(), "2,-1");
    EXPECT_EQ(HexCoordinates(3, -1, -2).ToString(), "3,-1");
    EXPECT_EQ(HexCoordinates::Distance({0, 0, 0}, {2, -1, -1}), 2);
    EXPECT_EQ(HexCoordinates::DistanceValue({0, 0, 0}, {2, -1, -1}), 4);
    EXPECT_EQ(HexCoordinates(1, 2) * 3, HexCoordinates(3, 6, -9));
    EXPECT_EQ(HexCoordinates(1, 2) - HexCoordinates(3, 1), HexCoordinates(-2, 1));
}

TEST(HexCoordinates, DirectionsAreClockwiseAndOppositesCancel)
{
    const auto& dirs = HexCoordinates::Directions;
    EXPECT_EQ(dirs[0], HexCoordinates(0, 1, -1));
    EXPECT_EQ(dirs[2], HexCoordinates(1, -1, 0));
    EXPECT_EQ(dirs[5], HexCoordinates(-1, 1, 0));
    HexCoordinates sum;
    for (int d = 0; d < 6; ++d) {
        EXPECT_EQ(dirs[static_cast<std::size_t>(d)] + dirs[static_cast<std::size_t>(OppositeDirection(d))], HexCoordinates());
        sum = sum + dirs[static_cast<std::size_t>(d)];
    }
    EXPECT_EQ(sum, HexCoordinates());
}

TEST(HexCoordinates, HashAndEqualityUseAllThreeAxes)
{
    EXPECT_EQ(HexCoordinates(0, 0, 0).GetHashCode(), 206839);
    EXPECT_EQ(HexCoordinates(3, -1, -2).GetHashCode(), 529 * 3 + 23 * -1 - 2 + 206839);
    const HexCoordinates a(1, 2, -3);
    const HexCoordinates b(1, 2, 7);
    EXPECT_NE(a, b);
    EXPECT_NE(a.GetHashCode(), b.GetHashCode());
    // Wrapping arithmetic instead of overflow.
    EXPECT_EQ((HexCoordinates(INT32_MAX, 0, 0) + HexCoordinates(1, 0, 0)).Q, INT32_MIN);
}

TEST(HexCoordinates, PositionsRoundTripOverAPatchOfCells)
{
    const Vector2 p = HexCoordinates::CoordinatesToPosition2D({1, 0, -1});
    EXPECT_FLOAT_EQ(p.x, 1.5f);
    EXPECT_FLOAT_EQ(p.y, 0.8660254f);
    for (int q = -12; q <= 12; ++q) {
        for (int r = -12; r <= 12; ++r) {
            const HexCoordinates c(q, r);
            EXPECT_EQ(HexCoordinates::Position2DToCoordinates(HexCoordinates::CoordinatesToPosition2D(c)), c);
            const Vector3 w = HexCoordinates::CoordinatesToPosition3D(c);
            EXPECT_EQ(w.y, 0.0f);
            EXPECT_EQ(HexCoordinates::Position3DToCoordinates({w.x, 42.0f, w.z}), c);
            // The world layout scales the same bits the board has always placed its tiles on.
            const glm::vec3 placed = HexLayout::World(c, 1.3f, 0.25f);
            EXPECT_EQ(placed.x, w.x * 1.3f);
            EXPECT_EQ(placed.y, 0.25f);
            EXPECT_EQ(placed.z, w.z * 1.3f);
        }
    }
}

TEST(HexCoordinates, BorderPointsResolveByEvenRoundingAndTieOrder)
{
    // x = 0.75 sits on the border between column 0 and 1: q = 0.5 rounds to 0 (even),
    // r = -0.25 rounds to 0, s to 0; the largest error is q's, so q is rebuilt from r and s.
    EXPECT_EQ(HexCoordinates::Position2DToCoordinates({0.75f, 0.0f}), HexCoordinates(0, 0, 0));
    // The origin itself: no error anywhere, so the tie falls to s.
    EXPECT_EQ(HexCoordinates::Position2DToCoordinates({0.0f, 0.0f}), HexCoordinates(0, 0, 0));
}

}  // namespace
}  // namespace tuko
