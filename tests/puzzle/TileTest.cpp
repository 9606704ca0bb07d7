/*
 * Tests how a Tile turns the values on its six sides into path records and a hash, and which tiles
 * may be picked. SetDirectionValue() is the way in: each call changes one side, after which
 * GetPath(), GetPathCount() and Hash() describe the new state. A value v on a side belongs to the
 * path record in slot v - 1, and 0 leaves the side empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/Tile.h"

namespace tuko {
namespace {

TEST(Tile, NewTileIsEmptyAndSelectable)
{
    const Tile tile(4, HexCoordinates(1, 2));
    EXPECT_EQ(tile.Index(), 4);
    EXPECT_EQ(tile.Hash(), 0);
    EXPECT_EQ(tile.GetPathCount(), 0);
    EXPECT_TRUE(tile.IsSelectable());
    const Tile::Path p = tile.GetPath(0);
    EXPECT_FALSE(p.Exists);
    EXPECT_EQ(p.Enter, 0);
    EXPECT_EQ(p.Exit, 0);
}

TEST(Tile, PathRecordsFromSides)
{
    struct Case {
        std::vector<std::pair<int, int>> sides;  // (side, value)
        int slot;
        int enter, exit;
        bool turn, curve;
        int pathCount;
        int hash;
    };
    // The hash is the side values read as decimal digits with side 0 first, so value 2 on sides 1
    // and 4 gives 020020, or 20020. Sides next to each other make a turn and sides two apart a
    // curve, both counted around the ring: 0 and 5 are neighbours, 1 and 5 are two apart. A path
    // with a single side has exit -1.
    const Case cases[] = {
        {{{0, 1}, {3, 1}}, 0, 0, 3, false, false, 2, 100100},  // straight
        {{{0, 1}, {5, 1}}, 0, 0, 5, true, false, 2, 100001},   // sharp turn
        {{{0, 1}, {1, 1}}, 0, 0, 1, true, false, 2, 110000},
        {{{0, 1}, {2, 1}}, 0, 0, 2, false, true, 2, 101000},   // wide bend
        {{{1, 1}, {5, 1}}, 0, 1, 5, false, true, 2, 10001},
        {{{4, 2}}, 1, 4, -1, false, false, 1, 20},             // end piece
        {{{1, 2}, {4, 2}}, 1, 1, 4, false, false, 2, 20020},
        {{{0, 1}, {3, 1}, {1, 2}, {4, 2}, {2, 3}, {5, 3}}, 2, 2, 5, false, false, 6, 123123},
    };
    for (const Case& c : cases) {
        Tile tile(0, {});
        for (auto [side, value] : c.sides) {
            tile.SetDirectionValue(side, value);
        }
        const Tile::Path p = tile.GetPath(c.slot);
        EXPECT_TRUE(p.Exists);
        EXPECT_EQ(p.Enter, c.enter);
        EXPECT_EQ(p.Exit, c.exit);
        EXPECT_EQ(p.IsTurn, c.turn);
        EXPECT_EQ(p.IsCurve, c.curve);
        EXPECT_EQ(tile.GetPathCount(), c.pathCount);
        EXPECT_EQ(tile.Hash(), c.hash);
    }
}

TEST(Tile, HashFollowsEveryChangeAndClearKeepsIdentity)
{
    Tile tile(3, HexCoordinates(2, 0));
    tile.SetDirectionValue(1, 2);
    EXPECT_EQ(tile.Hash(), 20000);
    tile.SetDirectionValue(4, 2);
    EXPECT_EQ(tile.Hash(), 20020);
    // With side 1 emptied, the record is worked out again from what remains: side 4 becomes the
    // entry and there is no exit.
    tile.SetDirectionValue(1, 0);
    EXPECT_EQ(tile.Hash(), 20);
    EXPECT_EQ(tile.GetPath(1).Enter, 4);
    EXPECT_EQ(tile.GetPath(1).Exit, -1);

    tile.IsLocked = true;
    tile.GoalValue = 2;
    tile.Clear();
    EXPECT_EQ(tile.Hash(), 0);
    EXPECT_FALSE(tile.GetPath(1).Exists);
    // A cleared record has entry -1 while a new tile's has 0, so Exists is what tells an empty
    // slot.
    EXPECT_EQ(tile.GetPath(1).Enter, -1);
    EXPECT_TRUE(tile.IsLocked);
    EXPECT_EQ(tile.GoalValue, 2);
    EXPECT_EQ(tile.Index(), 3);
    EXPECT_EQ(tile.Coordinates, HexCoordinates(2, 0));
}

TEST(Tile, EndPiecesAndLockedTilesAreNotSelectable)
{
    Tile goal(0, {});
    goal.GoalValue = 2;
    Tile locked(1, {});
    locked.IsLocked = true;
    EXPECT_FALSE(goal.IsSelectable());
    EXPECT_FALSE(locked.IsSelectable());
}

TEST(TilePath, CrossesOnlyWhenChordsInterleave)
{
    const auto path = [](int enter, int exit) {
        Tile::Path p;
        p.Exists = true;
        p.Enter = enter;
        p.SetExit(exit);
        return p;
    };
    // Two paths cross when exactly one end of the second lies between the ends of the first: 1 is
    // between 0 and 3, 4 is not.
    EXPECT_TRUE(path(0, 3).Crosses(path(1, 4)));
    EXPECT_TRUE(path(1, 4).Crosses(path(0, 3)));
    EXPECT_FALSE(path(0, 3).Crosses(path(1, 2)));  // nested
    EXPECT_FALSE(path(0, 1).Crosses(path(2, 3)));  // disjoint
    EXPECT_FALSE(path(0, 3).Crosses(path(3, 5)));  // shared side
}

}  // namespace
}  // namespace tuko
