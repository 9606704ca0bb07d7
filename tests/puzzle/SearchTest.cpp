/*
 * Tests two ways of finding routes over hexagonal cells. DepthLimitedSearch looks for a route with
 * an exact number of steps between two tiles, drawing on a RandomSource; it runs at once through
 * SearchNow() or on a pool through Start(), and its result is read with GetPath() and
 * GetDirectionByTile(). HexPathfinder::AStarSearch finds a path through a map of cells under a
 * cost function. Island supplies the open ground for both, and the blocked boards are made by
 * marking sides or end pieces on its tiles.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/ThreadPool.h"
#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/HexPathfinder.h"

namespace tuko {
namespace {

// An open hexagonal island of the given radius around the origin.
struct Island {
    explicit Island(int radius)
    {
        for (int q = -radius; q <= radius; ++q) {
            for (int r = -radius; r <= radius; ++r) {
                const HexCoordinates c(q, r);
                // The two loops cover a rhombus, and this test trims it to a hexagon. With radius
                // 1 the loops give nine cells; (1,1) and (-1,-1) are two steps from the origin and
                // drop out, leaving seven.
                if (HexCoordinates::Distance(c, {}) <= radius) {
                    tiles.push_back(std::make_unique<Tile>(static_cast<int>(tiles.size()), c));
                    // The map holds plain pointers into tiles. They stay valid while the vector
                    // grows because each tile is allocated on its own.
                    map.Set(c, tiles.back().get());
                }
            }
        }
    }
    // Gives null for a cell outside the island, which the loops over neighbours test for.
    Tile* At(HexCoordinates c) const { return map.GetOr(c, nullptr); }

    std::vector<std::unique_ptr<Tile>> tiles;
    TileMap map;
};

void ExpectConnectedRoute(const std::vector<Tile*>& route, const std::unordered_map<const Tile*, int>& dirs)
{
    // A route runs from goal to start, and the start was entered from nowhere, so the loop stops
    // one tile short and its direction is not looked up. For the step from (0,0) to (0,1) the
    // goal's direction is 0, and (0,0) plus Directions[0] gives (0,1).
    for (std::size_t j = 0; j + 1 < route.size(); ++j) {
        const int d = dirs.at(route[j]);
        // route[j] was entered from route[j + 1] in direction d.
        EXPECT_EQ(route[j + 1]->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)], route[j]->Coordinates);
    }
}

TEST(DepthLimitedSearch, PermutationTableOrder)
{
    const auto& p = DepthLimitedSearch::DirectionSetPermutations();
    using P = DepthLimitedSearch::Permutation;
    // The order is that of recursive swapping in place, not the sorted one: entry 4 ends in 5, 4,
    // 3 and comes before 5, 3, 4. Each first element covers 5! = 120 entries, so entry 120 is the
    // first with 0 and 1 swapped.
    EXPECT_EQ(p[0], (P{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(p[1], (P{0, 1, 2, 3, 5, 4}));
    EXPECT_EQ(p[2], (P{0, 1, 2, 4, 3, 5}));
    EXPECT_EQ(p[3], (P{0, 1, 2, 4, 5, 3}));
    EXPECT_EQ(p[4], (P{0, 1, 2, 5, 4, 3}));
    EXPECT_EQ(p[5], (P{0, 1, 2, 5, 3, 4}));
    EXPECT_EQ(p[6], (P{0, 1, 3, 2, 4, 5}));
    EXPECT_EQ(p[120], (P{1, 0, 2, 3, 4, 5}));
    EXPECT_EQ(p[719], (P{5, 0, 1, 2, 3, 4}));
}

TEST(DepthLimitedSearch, RoutesOfExactLength)
{
    struct Case {
        HexCoordinates start, goal;
        int depth;
    };
    // The end points lie 1, 3, 3 and 4 steps apart, so the last two cases ask for one and five
    // steps more than the shortest way. A single surplus step can be used up because two adjacent
    // hexes share a neighbour.
    const Case cases[] = {
        {{0, 0}, {0, 1}, 1},   // neighbours
        {{0, 0}, {3, -1}, 3},  // shortest
        {{0, 0}, {3, -1}, 4},  // one detour step: no parity restriction on hexes
        {{-2, 0}, {2, 0}, 9},
    };
    for (const Case& c : cases) {
        Island island(3);
        RandomSource rng(17);
        DepthLimitedSearch search(rng);
        search.SearchNow(island.map, island.At(c.start), island.At(c.goal), c.depth);
        std::vector<Tile*> route;
        std::unordered_map<const Tile*, int> dirs;
        search.GetPath(route);
        search.GetDirectionByTile(dirs);
        // A route of n steps has n + 1 tiles, both ends included.
        ASSERT_EQ(route.size(), static_cast<std::size_t>(c.depth) + 1);
        EXPECT_EQ(route.front(), island.At(c.goal));
        EXPECT_EQ(route.back(), island.At(c.start));
        ExpectConnectedRoute(route, dirs);
        std::unordered_map<const Tile*, int> seen;
        for (Tile* t : route) {
            EXPECT_EQ(++seen[t], 1) << "a route never revisits a cell";
        }
    }
    Island island(1);
    RandomSource rng(1);
    DepthLimitedSearch search(rng);
    search.SearchNow(island.map, island.At({0, 0}), island.At({0, 1}), 1);
    std::unordered_map<const Tile*, int> dirs;
    search.GetDirectionByTile(dirs);
    EXPECT_EQ(dirs.at(island.At({0, 1})), 0);
}

TEST(DepthLimitedSearch, RespectsTakenSidesAndOtherEndPieces)
{
    {
        Island island(2);
        Tile* goal = island.At({1, 0});
        // Seen from the goal a neighbour lies in direction d, so the side it turns to the goal is
        // the opposite one. Marking that side with a value on each neighbour closes the goal while
        // its own sides stay empty.
        for (int d = 0; d < 6; ++d) {
            if (Tile* n = island.At(goal->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)])) {
                n->SetDirectionValue(OppositeDirection(d), 2);
            }
        }
        RandomSource rng(3);
        DepthLimitedSearch search(rng);
        search.SearchNow(island.map, island.At({-1, 0}), goal, 4);
        std::vector<Tile*> route;
        search.GetPath(route);
        EXPECT_TRUE(route.empty());
    }
    {
        // A corridor whose middle tile is another pair's end piece.
        std::vector<std::unique_ptr<Tile>> tiles;
        TileMap map;
        for (int r = 0; r < 3; ++r) {
            tiles.push_back(std::make_unique<Tile>(r, HexCoordinates(0, r)));
            map.Set(tiles.back()->Coordinates, tiles.back().get());
        }
        // Tiles 0 and 2 are the ends of pair 1, and the only way between them runs through tile 1,
        // which is marked for pair 2.
        tiles[0]->GoalValue = 1;
        tiles[2]->GoalValue = 1;
        tiles[1]->GoalValue = 2;
        RandomSource rng(3);
        DepthLimitedSearch search(rng);
        search.SearchNow(map, tiles[0].get(), tiles[2].get(), 2);
        std::vector<Tile*> route;
        search.GetPath(route);
        EXPECT_TRUE(route.empty());
        tiles[1]->GoalValue = 1;  // the own pair's mark does not block
        DepthLimitedSearch again(rng);
        again.SearchNow(map, tiles[0].get(), tiles[2].get(), 2);
        again.GetPath(route);
        EXPECT_EQ(route.size(), 3u);
    }
}

TEST(DepthLimitedSearch, SameSeedSameRouteAndSameDraws)
{
    std::vector<HexCoordinates> first;
    std::int32_t after[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        Island island(4);
        RandomSource rng(2024);
        DepthLimitedSearch search(rng);
        // The ends are 6 steps apart and the route must take 11, which leaves room for many
        // different detours.
        search.SearchNow(island.map, island.At({-3, 1}), island.At({3, -2}), 11);
        std::vector<Tile*> route;
        search.GetPath(route);
        ASSERT_FALSE(route.empty());
        std::vector<HexCoordinates> cells;
        for (Tile* t : route) {
            cells.push_back(t->Coordinates);
        }
        if (run == 0) {
            first = cells;
        } else {
            EXPECT_EQ(cells, first);
        }
        // One more draw after the search compares where the two generators stand. Equal routes
        // alone would not show that both runs used up the same number of draws.
        after[run] = rng.Next();
    }
    EXPECT_EQ(after[0], after[1]);
}

// A search that cannot succeed and takes very long: the goal is walled in.
struct HopelessSearch {
    // The six neighbours of the goal have their facing side taken, so no route can end there, but
    // a search learns this only by trying. With 127 tiles and 40 steps it has far too many ways to
    // try to finish during a test.
    HopelessSearch() : island(6)
    {
        goal = island.At({5, 0});
        for (int d = 0; d < 6; ++d) {
            if (Tile* n = island.At(goal->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)])) {
                n->SetDirectionValue(OppositeDirection(d), 3);
            }
        }
        start = island.At({-5, 0});
    }
    Island island;
    Tile* start;
    Tile* goal;
    static constexpr int depth = 40;
};

TEST(DepthLimitedSearch, WorkerSearchCanBeStoppedAndReportsNothingWhileBusy)
{
    HopelessSearch board;
    engine::ThreadPool pool(1);
    RandomSource rng(5);
    DepthLimitedSearch search(rng);
    search.Start(pool, board.island.map, board.start, board.goal, HopelessSearch::depth);
    EXPECT_TRUE(search.IsBusy());
    // Ignored while busy.
    search.Start(pool, board.island.map, board.start, board.island.At({-4, 0}), 1);
    // The goal of the second call is next to the start, so a search that took it up would soon
    // have a two-tile route to report.
    std::vector<Tile*> route;
    std::unordered_map<const Tile*, int> dirs;
    search.GetPath(route);
    search.GetDirectionByTile(dirs);
    EXPECT_TRUE(route.empty());
    EXPECT_TRUE(dirs.empty());
    // The pause gives the worker time to run, and still being busy afterwards shows that the
    // search is long rather than just begun.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(search.IsBusy());

    // Stop() only asks for the end; Wait() returns once the worker has let go, so the results are
    // read after it.
    search.Stop();
    search.Wait();
    EXPECT_FALSE(search.IsBusy());
    search.GetPath(route);
    search.GetDirectionByTile(dirs);
    EXPECT_TRUE(route.empty());
    EXPECT_TRUE(dirs.empty()) << "a stopped search empties its direction map";
    pool.WaitIdle();
}

TEST(DepthLimitedSearch, StepBudgetEndsTheSearchExactly)
{
    HopelessSearch board;
    SearchStepBudget budget(100000);
    // 99,000 of 100,000 steps are already spent, so this search may take exactly 1,000 before it
    // gives up.
    budget.Used = 99000;
    RandomSource rng(5);
    DepthLimitedSearch search(rng);
    search.SetStepBudget(&budget);
    search.SearchNow(board.island.map, board.start, board.goal, HopelessSearch::depth);
    EXPECT_TRUE(search.StepLimitReached());
    EXPECT_EQ(search.Iterations(), 1000u);
    EXPECT_EQ(budget.Used.load(), 100000u);

    // A search that fits its budget counts what it used.
    Island island(2);
    SearchStepBudget roomy(1000000);
    DepthLimitedSearch small(rng);
    small.SetStepBudget(&roomy);
    small.SearchNow(island.map, island.At({0, 0}), island.At({1, 0}), 1);
    EXPECT_FALSE(small.StepLimitReached());
    EXPECT_EQ(roomy.Used.load(), small.Iterations());
    EXPECT_GT(small.Iterations(), 0u);
}

// Every cell is stored as its own value, the plain case in which a step lands on the cell it was
// aimed at.
HexMap<HexCoordinates> Walkable(const Island& island)
{
    HexMap<HexCoordinates> graph;
    for (const auto& [cell, tile] : island.map) {
        graph.Set(cell, cell);
    }
    return graph;
}

TEST(HexPathfinder, FindsRoutesAndRefusesUnreachableGoals)
{
    Island island(3);
    const auto graph = Walkable(island);
    const auto unit = [](HexCoordinates, HexCoordinates) { return 1.0f; };

    std::vector<HexCoordinates> path;
    EXPECT_TRUE(HexPathfinder::AStarSearch(graph, {0, 0}, {0, 0}, path, unit));
    EXPECT_EQ(path, (std::vector<HexCoordinates>{{0, 0}}));

    path.clear();
    EXPECT_FALSE(HexPathfinder::AStarSearch(graph, {0, 0}, {9, 0}, path, unit));
    EXPECT_TRUE(path.empty());

    path.clear();
    ASSERT_TRUE(HexPathfinder::AStarSearch(graph, {-3, 0}, {3, -3}, path, unit));
    EXPECT_EQ(path.front(), HexCoordinates(-3, 0));
    EXPECT_EQ(path.back(), HexCoordinates(3, -3));
    // The distance is 6, so the path has 7 cells, start and goal included.
    EXPECT_EQ(path.size(), static_cast<std::size_t>(HexCoordinates::Distance({-3, 0}, {3, -3})) + 1);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        EXPECT_EQ(HexCoordinates::Distance(path[i], path[i + 1]), 1);
    }
}

TEST(HexPathfinder, InfiniteCostIsALastResortNotAWall)
{
    // A straight corridor: the only way runs through a cell priced at infinity.
    HexMap<HexCoordinates> graph;
    for (int r = 0; r < 4; ++r) {
        graph.Set({0, r}, {0, r});
    }
    const auto cost = [](HexCoordinates, HexCoordinates to) {
        // Past (0,2) the summed cost stays infinite, so the goal (0,3) is reached at infinite cost
        // as well. A search that accepted only costs below an infinite starting value would never
        // arrive.
        return to == HexCoordinates(0, 2) ? std::numeric_limits<float>::infinity() : 1.0f;
    };
    std::vector<HexCoordinates> path;
    ASSERT_TRUE(HexPathfinder::AStarSearch(graph, {0, 0}, {0, 3}, path, cost));
    EXPECT_EQ(path, (std::vector<HexCoordinates>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
}

TEST(HexPathfinder, NeighbourIsTheStoredValue)
{
    // The cell (0,1) stands for (5,5): stepping there lands on (5,5), which is the goal.
    HexMap<HexCoordinates> graph;
    graph.Set({0, 0}, {0, 0});
    graph.Set({0, 1}, {5, 5});
    graph.Set({5, 5}, {5, 5});
    std::vector<HexCoordinates> path;
    ASSERT_TRUE(HexPathfinder::AStarSearch(graph, {0, 0}, {5, 5}, path, [](HexCoordinates, HexCoordinates) { return 1.0f; }));
    // (0,1) is the key that was looked up, but the path records the stored value, so that cell
    // does not appear and the two listed cells need not touch.
    EXPECT_EQ(path, (std::vector<HexCoordinates>{{0, 0}, {5, 5}}));
}

}  // namespace
}  // namespace tuko
