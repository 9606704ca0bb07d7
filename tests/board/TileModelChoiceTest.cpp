#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/TileModelChoice.h"

namespace tuko {
namespace {

// Sides of a tile as six digits, side 0 first (the tile's hash).
Tile MakeTile(const std::string& sides)
{
    Tile tile(0, HexCoordinates(0, 0));
    for (int d = 0; d < 6; ++d) {
        tile.SetDirectionValue(d, sides[static_cast<std::size_t>(d)] - '0');
    }
    return tile;
}

struct TileCase {
    const char* sides;
    int look;
    TileVariant tile;
    float tileAngle;
};

class TileModelRule : public ::testing::TestWithParam<TileCase> {};

TEST_P(TileModelRule, PicksTheTileModelAndItsTurn)
{
    const TileCase& c = GetParam();
    std::array<bool, 3> goals{};
    const TileModelChoice choice = ChooseTileModels(MakeTile(c.sides), c.look, &goals);
    EXPECT_EQ(choice.tileVariant, c.tile) << TileVariantName(choice.tileVariant);
    EXPECT_FLOAT_EQ(choice.tileAngle, c.tileAngle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileModelRule,
    ::testing::Values(TileCase{"000000", 0, TileVariant::Empty, 0.0f},
                      TileCase{"000000", 3, TileVariant::Empty_Variant2, 0.0f},
                      TileCase{"010010", 0, TileVariant::Path1_Straight, 60.0f},    // sides 1 and 4
                      TileCase{"001010", 2, TileVariant::Path1_Curve_Variant1, 240.0f},  // 2 and 4
                      TileCase{"100001", 0, TileVariant::Path1_Turn, 0.0f},         // 0 and 5
                      TileCase{"011000", 1, TileVariant::Path1_Turn_Locked, 120.0f},  // 1 and 2
                      TileCase{"100100", 4, TileVariant::Path1_Straight_Variant3, 0.0f},
                      TileCase{"000020", 0, TileVariant::Path2_End, 240.0f},
                      // an end piece of the second waterway replaces the first waterway's model
                      TileCase{"110020", 0, TileVariant::Path2_End, 240.0f}));

TEST(TileModelRule, FirstEndPieceOfAWaterwayShowsTheEndArtTheSecondTheStart)
{
    std::array<bool, 3> goals{};
    const Tile end = MakeTile("000010");  // first waterway ends on side 4
    const TileModelChoice first = ChooseTileModels(end, 0, &goals);
    EXPECT_EQ(first.tileVariant, TileVariant::Path1_End);
    EXPECT_FLOAT_EQ(first.tileAngle, 240.0f);
    EXPECT_EQ(goals, (std::array<bool, 3>{true, false, false}));
    EXPECT_EQ(ChooseTileModels(end, 0, &goals).tileVariant, TileVariant::Path1_Start);

    EXPECT_EQ(ChooseTileModels(MakeTile("300000"), 0, &goals).tileVariant, TileVariant::Path3_End);
    EXPECT_EQ(ChooseTileModels(MakeTile("003000"), 0, &goals).tileVariant, TileVariant::Path3_Start);
    // Ring tiles carry no flags and no water.
    EXPECT_EQ(ChooseTileModels(MakeTile("000000"), 4, nullptr).tileVariant, TileVariant::Empty_Variant3);
}

struct PathCase {
    const char* sides;
    bool second;  // which waterway's path model is checked
    TilePathVariant variant;
    float angle;
};

class PathModelRule : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathModelRule, PicksThePathModelAndItsTurn)
{
    const PathCase& c = GetParam();
    std::array<bool, 3> goals{};
    const TileModelChoice choice = ChooseTileModels(MakeTile(c.sides), 0, &goals);
    if (c.second) {
        ASSERT_TRUE(choice.hasPath2);
        EXPECT_EQ(choice.path2Variant, c.variant) << TilePathVariantName(choice.path2Variant);
        EXPECT_FLOAT_EQ(choice.path2Angle, c.angle);
    } else {
        ASSERT_TRUE(choice.hasPath3);
        EXPECT_EQ(choice.path3Variant, c.variant) << TilePathVariantName(choice.path3Variant);
        EXPECT_FLOAT_EQ(choice.path3Angle, c.angle);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathModelRule,
    ::testing::Values(
        // first 0-3, second 1-4: they cross, m = 1 with the first entering lower
        PathCase{"120120", true, TilePathVariant::Path2_StraightOverRightStraight, 60.0f},
        // second on 2-5 instead: m = 2
        PathCase{"102102", true, TilePathVariant::Path2_StraightOverLeftStraight, 120.0f},
        // second 0-3 over first 1-4: the second enters lower with m = 1
        PathCase{"210210", true, TilePathVariant::Path2_StraightOverLeftStraight, 0.0f},
        PathCase{"020020", true, TilePathVariant::Path2_Straight, 60.0f},
        PathCase{"220000", true, TilePathVariant::Path2_Turn, 60.0f},
        // second 1-4 across a first bend 0-2: entries differ by 1, no extra half turn
        PathCase{"121020", true, TilePathVariant::Path2_StraightOverCurved, 60.0f},
        // second 2-5 across a first bend 0-4: entries differ by 2, half a turn more
        PathCase{"102012", true, TilePathVariant::Path2_StraightOverCurved, 300.0f},
        PathCase{"020200", true, TilePathVariant::Path2_Curve, 180.0f},
        PathCase{"120102", true, TilePathVariant::Path2_CurveOverStraight, 60.0f},
        // both bends: first 0-2, second 1-3 (m = 1, f = 1, first enters lower)
        PathCase{"121200", true, TilePathVariant::Path2_CurveLeftOverCurved, 180.0f},
        // first 1-3, second 0-2: the second enters lower, m = 1, f = 1
        PathCase{"212100", true, TilePathVariant::Path2_CurveRightOverCurved, 120.0f},
        // first 1-5, second 0-2: the second enters lower, m = 1, f = 3
        PathCase{"212001", true, TilePathVariant::Path2_CurveLeftOverCurved, 120.0f},
        // third straight through two sharp turns stays flat
        PathCase{"113223", false, TilePathVariant::Path3_Straight, 120.0f},
        PathCase{"310310", false, TilePathVariant::Path3_StraightHill, 0.0f},
        PathCase{"313010", false, TilePathVariant::Path3_CurveHill, 120.0f},
        PathCase{"303000", false, TilePathVariant::Path3_Curve, 120.0f},
        PathCase{"330000", false, TilePathVariant::Path3_Turn, 60.0f}));

}  // namespace
}  // namespace tuko
