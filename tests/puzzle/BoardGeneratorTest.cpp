/*
 * Checks that building a board is repeatable, yields a solved arrangement and keeps its rules on
 * locked, hidden and end tiles. A generator takes level parameters and is driven by Run or by
 * repeated Step calls, with the search on a pool thread or on the calling one. The finished Puzzle
 * is then shuffled through a callback. Many tests build the same level twice or replay the seed's
 * random draws and compare, so an extra or reordered draw in generation shows up here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ControllerFixture.h"
#include "engine/core/ThreadPool.h"
#include "puzzle/BoardGenerator.h"

namespace tuko {
namespace {

using testing::Describe;
using testing::Generate;
using testing::MediumLevel;

// Tile indices in the order hints consider them. The text from Describe follows map order instead,
// so a change in the sorting alone would not show there.
std::string DescribeHintOrder(const Puzzle& board)
{
    std::string out;
    for (const Tile* tile : board.SortedTiles()) {
        out += std::to_string(tile->Index()) + " ";
    }
    return out;
}

// Generated and scrambled as a level starts.
Puzzle Scrambled(const LevelParameters& p)
{
    Puzzle board = Generate(p);
    // Shuffle picks the pairs, and the callback carries out each exchange on the board.
    board.Shuffle(nullptr, false, [&board](Tile* a, Tile* b) { board.Swap(a, b); });
    return board;
}

TEST(BoardGenerator, SameParametersSameBoardEveryTime)
{
    const Puzzle a = Scrambled(MediumLevel());
    const Puzzle b = Scrambled(MediumLevel());
    EXPECT_EQ(Describe(a.GetTileMap()), Describe(b.GetTileMap()));
    EXPECT_EQ(a.RemovedTileCoordinates(), b.RemovedTileCoordinates());
    EXPECT_EQ(DescribeHintOrder(a), DescribeHintOrder(b));
    const Puzzle other = Scrambled(MediumLevel("another seed"));
    EXPECT_NE(Describe(a.GetTileMap()), Describe(other.GetTileMap()));
}

TEST(BoardGenerator, StepWaitsForTheWorkerAndBuildsTheSameBoard)
{
    // The pool is declared before the generator that uses it, so it is destroyed after it.
    engine::ThreadPool pool(1);
    BoardGenerator onWorker(MediumLevel("paths agree"), &pool);
    BoardGenerator::Status status;
    // No check of IsSearching() inside the loop: the worker may finish between a step that
    // reported it searching and the look that follows.
    while ((status = onWorker.Step()) == BoardGenerator::Status::Searching) {
        std::this_thread::yield();
    }
    ASSERT_EQ(status, BoardGenerator::Status::Done);
    EXPECT_FALSE(onWorker.IsSearching());
    EXPECT_EQ(onWorker.Step(), BoardGenerator::Status::Done) << "a finished build stays finished";

    // The same seed with no pool: the search runs inside Step on this thread and must still give
    // the same tiles and hint order.
    BoardGenerator here(MediumLevel("paths agree"));
    ASSERT_EQ(here.Step(), BoardGenerator::Status::Done) << "without a pool one step is the whole build";
    EXPECT_EQ(Describe(onWorker.Board().GetTileMap()), Describe(here.Board().GetTileMap()));
    EXPECT_EQ(DescribeHintOrder(onWorker.Board()), DescribeHintOrder(here.Board()));
}

TEST(BoardGenerator, UnshuffledBoardIsTheSolution)
{
    Puzzle board = Generate(MediumLevel("solved", 3, 2));
    EXPECT_TRUE(board.CheckSolved());
    EXPECT_FALSE(board.IsSolved()) << "a fresh board is not marked solved";
    // Width and height of 4 are the highest indices, so the grid has 5 x 5 = 25 cells; two hidden
    // ones leave 23 tiles. The initial coordinates still list the hidden cells.
    EXPECT_EQ(board.GetTileMap().Count(), 25u - 2u);
    EXPECT_EQ(board.InitialTileCoordinates().size(), 25u);

    int locked = 0;
    // Six is the number of sides of a hex tile, so the minimum can only come down from here, and
    // the maximum below can only go up from zero.
    int minLockedSides = 6;
    int maxFreeSides = 0;
    for (const auto& [cell, tile] : board.GetTileMap()) {
        // A cell with no required value reads as 0, so a tile there has to be without water sides.
        EXPECT_EQ(tile->Hash(), board.RequiredValuesByTile().GetOr(cell, 0));
        if (tile->IsLocked) {
            ++locked;
            EXPECT_EQ(tile->GoalValue, 0);
            minLockedSides = std::min(minLockedSides, tile->GetPathCount());
        } else if (tile->GoalValue == 0) {
            maxFreeSides = std::max(maxFreeSides, tile->GetPathCount());
        }
    }
    EXPECT_EQ(locked, 3);
    EXPECT_GE(minLockedSides, maxFreeSides) << "tiles with the most water sides are locked first";

    // Hidden cells are hide candidates and never end cells.
    for (const HexCoordinates& cell : board.InitialTileCoordinates()) {
        if (!board.GetTileMap().Contains(cell)) {
            // The check runs one way only, because there may be more candidates than cells hidden
            // in the end.
            EXPECT_TRUE(board.RemovedTileCoordinates().count(cell));
        }
    }
    for (const HexPathConstraint& c : board.PathConstraints()) {
        EXPECT_FALSE(board.RemovedTileCoordinates().count(c.Start));
        EXPECT_FALSE(board.RemovedTileCoordinates().count(c.Goal));
    }

    // Hint order: selectable tiles by water sides, most first, ties in map order.
    const auto& sorted = board.SortedTiles();
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number on an empty
    // list.
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(sorted[i]->IsSelectable());
        EXPECT_GE(sorted[i]->GetPathCount(), sorted[i + 1]->GetPathCount());
        if (sorted[i]->GetPathCount() == sorted[i + 1]->GetPathCount()) {
            EXPECT_LT(board.GetTileMap().IndexOf(sorted[i]->Coordinates),
                      board.GetTileMap().IndexOf(sorted[i + 1]->Coordinates));
        }
    }
}

TEST(BoardGenerator, SurplusWaterwaysAreDroppedWithOneDraw)
{
    LevelParameters p = MediumLevel("drop", 0, 0);
    // The layout has three pairs, so asking for two forces one to be dropped.
    p.PathCount = 2;
    Puzzle board = Generate(p);
    const auto& kept = board.PathConstraints();
    ASSERT_EQ(kept.size(), 2u);
    RandomSource rng(StringSeedHash(std::string_view("drop")));
    // Replays the first draw of the level's seed, which picks the position to drop. A draw of 1
    // would remove the middle value and leave {1, 3}.
    const int dropped = rng.Next(3);
    std::vector<int> expected = {1, 2, 3};
    expected.erase(expected.begin() + dropped);
    EXPECT_EQ(kept[0].Value, expected[0]);
    EXPECT_EQ(kept[1].Value, expected[1]);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // The constraints keep their values from the layout, but the end tiles are numbered afresh
        // by position: with {1, 3} kept, the tiles are marked 1 and 2.
        EXPECT_EQ(board.GetTileMap().GetOr(kept[i].Start, nullptr)->GoalValue, static_cast<int>(i) + 1);
        EXPECT_EQ(board.GetTileMap().GetOr(kept[i].Goal, nullptr)->GoalValue, static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(board.CheckSolved());
}

TEST(BoardGenerator, NoHiddenTilesStillRecordsCandidates)
{
    const Puzzle board = Generate(MediumLevel("open", 0, 0));
    EXPECT_EQ(board.GetTileMap().Count(), 25u);
    EXPECT_FALSE(board.RemovedTileCoordinates().empty());
    for (const HexCoordinates& cell : board.RemovedTileCoordinates()) {
        for (const HexCoordinates& d : HexCoordinates::Directions) {
            // No tile is hidden here, so a missing neighbour could only mean that the candidate
            // lies on the rim of the island.
            EXPECT_TRUE(board.GetTileMap().Contains(cell + d)) << "candidates are interior cells";
        }
    }
}

TEST(BoardGenerator, ShuffleMovesOnlyFreeTilesAndNeverTwoEmpties)
{
    // Two builds from equal parameters: one stays unshuffled as the reference, and tile indices
    // can be compared between them cell by cell.
    const Puzzle solved = Generate(MediumLevel("mix", 3, 1));
    Puzzle board = Generate(MediumLevel("mix", 3, 1));
    std::vector<std::pair<Tile*, Tile*>> swaps;
    board.Shuffle(nullptr, false, [&](Tile* a, Tile* b) {
        swaps.emplace_back(a, b);
        board.Swap(a, b);
    });
    EXPECT_FALSE(swaps.empty());
    EXPECT_FALSE(board.CheckSolved());
    for (auto [a, b] : swaps) {
        // Exchanging two tiles without water sides would leave the puzzle as it was, so such a
        // pair would be a wasted swap.
        EXPECT_FALSE(a->Hash() == 0 && b->Hash() == 0);
        EXPECT_TRUE(a->IsSelectable());
        EXPECT_TRUE(b->IsSelectable());
    }
    for (const auto& [cell, tile] : board.GetTileMap()) {
        Tile* before = solved.GetTileMap().GetOr(cell, nullptr);
        ASSERT_NE(before, nullptr);
        if (!tile->IsSelectable()) {
            EXPECT_EQ(tile->Index(), before->Index()) << "locked tiles and end pieces stay put";
        }
    }

    // Tiles named in except are left where they are.
    Puzzle again = Generate(MediumLevel("mix", 3, 1));
    // A copy of the first three tiles in hint order, which are those with the most water sides.
    // The level must have at least three selectable tiles for this range to be valid.
    const std::vector<Tile*> except(again.SortedTiles().begin(), again.SortedTiles().begin() + 3);
    again.Shuffle(&except, true, [&](Tile* a, Tile* b) {
        EXPECT_EQ(std::find(except.begin(), except.end(), a), except.end());
        EXPECT_EQ(std::find(except.begin(), except.end(), b), except.end());
        again.Swap(a, b);
    });
}

TEST(BoardGenerator, StepBudgetEndsAnUnroutableBuild)
{
    LevelParameters p = MediumLevel("never", 0, 0);
    p.ExtraPathLength = -3;  // shorter than the distance between some end cells
    SearchStepBudget budget(300);
    // With a null pool the whole search runs in this thread. The budget is passed by address and
    // declared first, so it outlives the generator.
    BoardGenerator generator(p, nullptr, &budget);
    EXPECT_EQ(generator.Run(), BoardGenerator::Status::StepLimitReached);
    // Stepping again must not resume the search: the status stays, and the count below is still
    // exactly the limit of 300.
    EXPECT_EQ(generator.Step(), BoardGenerator::Status::StepLimitReached);
    EXPECT_EQ(budget.Used.load(), 300u);
}

}  // namespace
}  // namespace tuko
