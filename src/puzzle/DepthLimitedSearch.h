#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/RandomSource.h"
#include "puzzle/HexMap.h"
#include "puzzle/Tile.h"

namespace tuko {

namespace engine {
class ThreadPool;
}

// A cap on search loop iterations shared by every search of one board build, so that a level
// that can never be routed ends instead of spinning forever.
struct SearchStepBudget {
    // What the game and its tools allow a build: the hardest shipped level routes in about
    // 70 000 steps, and ten million take well under a second even when nothing routes.
    static constexpr std::uint64_t DefaultLimit = 10'000'000;

    explicit SearchStepBudget(std::uint64_t limit = DefaultLimit) : Limit(limit) {}
    const std::uint64_t Limit;
    std::atomic<std::uint64_t> Used{0};

    // Work outside the searches, counted up to the limit; call it only while no search runs.
    void Charge(std::uint64_t steps) { Used.store(std::min(Limit, Used.load() + std::min(steps, Limit))); }
};

// Finds a route of exactly `depth` moves from start to goal: a randomised depth-first walk
// whose direction order per cell is drawn from the board's generator, so a level always gets
// the same routes. Runs on a worker; the owner polls IsBusy once per frame.
//
// One object serves one search. The working state is dense per-cell arrays built when the
// search is started; the worker never touches the tiles, only the generator.
class DepthLimitedSearch {
public:
    using Permutation = std::array<std::uint8_t, 6>;
    // Every ordering of the six directions, in the order the route draws depend on.
    static const std::array<Permutation, 720>& DirectionSetPermutations();

    explicit DepthLimitedSearch(RandomSource& rng);
    DepthLimitedSearch(const DepthLimitedSearch&) = delete;
    DepthLimitedSearch& operator=(const DepthLimitedSearch&) = delete;
    // Stops a running search and waits for its worker, which is never left behind.
    ~DepthLimitedSearch();

    // Queues the search on the pool; ignored while busy. graph maps every tile's own cell to it.
    void Start(engine::ThreadPool& pool, const TileMap& graph, Tile* start, Tile* goal, int depth);
    // The same search on the calling thread (tools and benchmarks); ignored while busy.
    void SearchNow(const TileMap& graph, Tile* start, Tile* goal, int depth);

    bool IsBusy() const;
    // The running search notices the request at its next step and ends with an empty route.
    void Stop();
    // Blocks until the search has ended (used when its board is about to go away).
    void Wait() const;

    // Both read nothing while busy. The route runs from the goal to the start.
    void GetPath(std::vector<Tile*>& list) const;
    void GetDirectionByTile(std::unordered_map<const Tile*, int>& map) const;

    void SetStepBudget(SearchStepBudget* budget) { _budget = budget; }
    // Valid once not busy.
    bool StepLimitReached() const { return _stepLimitReached; }
    std::uint64_t Iterations() const { return _iterations; }

private:
    bool Prepare(const TileMap& graph, Tile* start, Tile* goal, int depth);
    void Search();
    void Finish();

    RandomSource& _rng;
    mutable std::mutex _busyLock;
    mutable std::condition_variable _busyChanged;
    std::mutex _abortLock;
    bool _isBusy = false;
    // Written under _abortLock; the search peeks at it every step without taking the lock.
    std::atomic<bool> _abort{false};

    // Search state, indexed by the cell's position in the graph.
    std::vector<Tile*> _tiles;
    std::vector<std::int32_t> _next;  // 6 per cell: the cell a move may enter, or -1
    std::vector<std::int8_t> _iterationByTile;  // -1: not yet entered
    std::vector<std::uint16_t> _permutationByTile;
    std::vector<std::uint8_t> _visited;
    std::vector<std::int8_t> _directionByTile;  // -1: never entered by a move
    std::vector<std::int32_t> _path;
    std::int32_t _start = -1;
    std::int32_t _goal = -1;
    int _depth = 0;

    std::vector<Tile*> _result;
    SearchStepBudget* _budget = nullptr;
    bool _stepLimitReached = false;
    std::uint64_t _iterations = 0;
};

}  // namespace tuko
