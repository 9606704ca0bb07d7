/*
 * Checks how a layout string becomes board cells and pairs of end cells, and how a level hands its
 * board data on as parameters. BoardLayout reads one character per cell, column after column:
 * characters above '0' are cells, and from '2' upwards equal characters mark the two ends of a
 * pair. The tests spell out small layouts with their expected coordinates, then check the edge
 * cases of missing, disabled, lone and surplus ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/BoardLayout.h"
#include "puzzle/LevelData.h"

namespace tuko {
namespace {

// Width and height are the highest column and row index, so 2 and 2 describe a 3x3 grid. The
// offsets hold one entry per pair, added to that pair's path length.
LevelParameters Params(int width, int height, std::string layout, std::vector<int> offsets = {0, 0, 0})
{
    LevelParameters p;
    p.Width = width;
    p.Height = height;
    p.Layout = std::move(layout);
    p.PathLengthOffsets = std::make_shared<std::vector<std::int32_t>>(std::move(offsets));
    return p;
}

TEST(BoardLayout, ReadsColumnByColumn)
{
    struct Case {
        int width, height;
        const char* layout;
        std::vector<HexCoordinates> cells;
    };
    const Case cases[] = {
        {1, 1, "1111", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {1, 1, "1011", {{0, 0}, {1, 0}, {1, 1}}},
        {1, 1, "1111EXTRA", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},   // beyond the grid is ignored
        {2, 0, "111", {{0, 0}, {1, 0}, {2, -1}}},                // third column starts one lower in R
        {1, 1, " /01", {{1, 1}}},                                // characters at or below '0' are holes
    };
    for (const Case& c : cases) {
        const BoardLayout layout(Params(c.width, c.height, c.layout));
        std::vector<HexCoordinates> cells;
        // The return value counts grid positions, holes included: "1011" gives 4 although only
        // three cells are listed.
        EXPECT_EQ(layout.GetCoordinates(cells), (c.width + 1) * (c.height + 1));
        EXPECT_EQ(cells, c.cells) << c.layout;
    }
}

TEST(BoardLayout, PairsBecomeConstraintsFromSecondToFirstCell)
{
    // Column 0: 2 1 1; column 1: 1 1 1; column 2: 1 1 2.
    const BoardLayout layout(Params(2, 2, "211111112", {1, 0, 0}));
    std::vector<HexPathConstraint> constraints;
    EXPECT_EQ(layout.GetPathConstraints(constraints), 1);
    ASSERT_EQ(constraints.size(), 1u);
    // The second '2' is the ninth character, column 2 and row 2. That column starts at R -1, so
    // the cell is (2, 1).
    EXPECT_EQ(constraints[0].Start, HexCoordinates(2, 1));
    EXPECT_EQ(constraints[0].Goal, HexCoordinates(0, 0));
    // The cells (2, 1) and (0, 0) are three steps apart, and the first offset adds one.
    EXPECT_EQ(constraints[0].Length, 3 + 1);
    EXPECT_EQ(constraints[0].Value, 1);
}

TEST(BoardLayout, MissingAndDisabledPairsLeaveNoGap)
{
    // Pairs 0 and 2 present, 1 missing: values 1 and 3 in this order.
    std::vector<HexPathConstraint> constraints;
    EXPECT_EQ(BoardLayout(Params(2, 1, "241142")).GetPathConstraints(constraints), 2);
    ASSERT_EQ(constraints.size(), 2u);
    EXPECT_EQ(constraints[0].Value, 1);
    EXPECT_EQ(constraints[1].Value, 3);

    // A negative offset disables its pair but it still counts, and its cells stay on the board.
    constraints.clear();
    // The last offset belongs to the '4' pair, so only the constraint with value 1 remains.
    const BoardLayout disabled(Params(2, 1, "241142", {0, 0, -1}));
    EXPECT_EQ(disabled.GetPathConstraints(constraints), 2);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0].Value, 1);
    std::vector<HexCoordinates> cells;
    disabled.GetCoordinates(cells);
    EXPECT_EQ(cells.size(), 6u);

    // A third end cell stays a plain cell; a lone end cell makes no pair.
    constraints.clear();
    // The columns read 22, 21 and 31. The first two '2' cells form the pair, the third '2' is left
    // over, and the single '3' has no partner.
    EXPECT_EQ(BoardLayout(Params(2, 1, "222131")).GetPathConstraints(constraints), 1);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0].Start, HexCoordinates(0, 1));
    EXPECT_EQ(constraints[0].Goal, HexCoordinates(0, 0));
}

TEST(LevelData, ParametersShareTheBoardsOffsets)
{
    auto board = std::make_shared<BoardLayoutData>();
    board->width = 4;
    board->height = 3;
    // Shorter than the 5 x 4 = 20 cells of this grid, which doesn't matter here because nothing
    // parses it.
    board->layout = "11112";
    board->tileOffset = {0.5f, -1.0f};
    board->scaleOffset = 0.25f;
    LevelData level;
    level._id = 12;
    level._boardData = board;
    level._seed = "seed";
    level._lockedTiles = 2;
    const LevelParameters p = level.GetParameters();
    EXPECT_EQ(p.LevelId, 12);
    EXPECT_EQ(p.Width, 4);
    EXPECT_EQ(p.Height, 3);
    EXPECT_EQ(p.PathCount, 3);
    EXPECT_EQ(p.LockedTileCount, 2);
    EXPECT_EQ(p.Seed, "seed");
    EXPECT_EQ(p.WidthOffset, 0.5f);
    EXPECT_EQ(p.HeightOffset, -1.0f);
    EXPECT_EQ(p.ScaleOffset, 0.25f);
    // Compares pointers, not contents: the parameters share the board's list of offsets instead of
    // copying it.
    EXPECT_EQ(p.PathLengthOffsets.get(), board->pathLengthOffsets.get());
}

}  // namespace
}  // namespace tuko
