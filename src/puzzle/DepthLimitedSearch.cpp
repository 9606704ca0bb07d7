/*
 * Finds a random route of exactly the given number of steps between two tiles, visiting no tile
 * twice. Prepare turns the map into flat index arrays, Search backtracks over them with its own
 * stack, and Finish clears the busy flag that the result getters check. Start runs this on a pool
 * thread, SearchNow on the caller's. An empty path afterwards means that no route was found, or
 * that the search was stopped or ran out of steps.
 */
#include "puzzle/DepthLimitedSearch.h"

#include <algorithm>
#include <limits>

#include "engine/core/ThreadPool.h"

namespace tuko {

namespace {
// Lists all 6! = 720 orders of the six directions by swapping each remaining entry into place and
// back again. The sequence is fixed, from 0,1,2,3,4,5 to 0,1,2,3,5,4 and on, so a drawn number
// means the same order in each run.
std::array<DepthLimitedSearch::Permutation, 720> BuildPermutations()
{
    std::array<DepthLimitedSearch::Permutation, 720> out{};
    DepthLimitedSearch::Permutation current = {0, 1, 2, 3, 4, 5};
    std::size_t count = 0;
    auto permute = [&](auto& self, int start) -> void {
        if (start == 5) {
            out[count++] = current;
            return;
        }
        for (int i = start; i <= 5; ++i) {
            std::swap(current[static_cast<std::size_t>(start)], current[static_cast<std::size_t>(i)]);
            self(self, start + 1);
            std::swap(current[static_cast<std::size_t>(start)], current[static_cast<std::size_t>(i)]);
        }
    };
    permute(permute, 0);
    return out;
}
}  // namespace

const std::array<DepthLimitedSearch::Permutation, 720>& DepthLimitedSearch::DirectionSetPermutations()
{
    static const std::array<Permutation, 720> permutations = BuildPermutations();
    return permutations;
}

DepthLimitedSearch::DepthLimitedSearch(RandomSource& rng) : _rng(rng) {}

// A pool task holds this pointer, so the object must outlive it.
DepthLimitedSearch::~DepthLimitedSearch()
{
    Stop();
    Wait();
}

// Returns false and changes nothing while a search is running. The map is read only here, on the
// calling thread; Search works from the arrays alone.
bool DepthLimitedSearch::Prepare(const TileMap& graph, Tile* start, Tile* goal, int depth)
{
    {
        std::lock_guard lock(_busyLock);
        if (_isBusy) {
            return false;
        }
        _isBusy = true;
    }
    const std::size_t n = graph.Count();
    _tiles.resize(n);
    _next.assign(n * 6, -1);
    _iterationByTile.assign(n, -1);
    _permutationByTile.assign(n, 0);
    _visited.assign(n, 0);
    _directionByTile.assign(n, -1);
    // A route of depth steps has depth + 1 tiles, so the stack never outgrows this.
    _path.assign(static_cast<std::size_t>(std::max(depth, 0)) + 1, -1);
    _result.clear();
    _stepLimitReached = false;
    _iterations = 0;
    _depth = depth;
    _start = start ? graph.IndexOf(start->Coordinates) : -1;
    _goal = goal ? graph.IndexOf(goal->Coordinates) : -1;
    const std::int32_t goalValue = goal ? goal->GoalValue : 0;
    for (std::size_t i = 0; i < n; ++i) {
        _tiles[i] = graph.At(i).second;
    }
    // Sides and end marks do not change while a route is searched, so every move's fixed
    // conditions are settled here once; the loop only checks the route's own cells.
    for (std::size_t i = 0; i < n; ++i) {
        const Tile& tile = *_tiles[i];
        for (int d = 0; d < 6; ++d) {
            if (tile.GetDirectionValue(d) != 0) {
                continue;
            }
            const int to = graph.IndexOf(tile.Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)]);
            if (to < 0) {
                continue;
            }
            const Tile& other = *_tiles[static_cast<std::size_t>(to)];
            if (other.GetDirectionValue(OppositeDirection(d)) != 0) {
                continue;
            }
            if (other.GoalValue != 0 && other.GoalValue != goalValue) {
                continue;
            }
            // Slots left at -1 are closed moves: a side already in use, no neighbour, or another
            // waterway's end.
            _next[i * 6 + static_cast<std::size_t>(d)] = to;
        }
    }
    return true;
}

void DepthLimitedSearch::Start(engine::ThreadPool& pool, const TileMap& graph, Tile* start, Tile* goal, int depth)
{
    if (!Prepare(graph, start, goal, depth)) {
        return;
    }
    pool.Submit([this] {
        Search();
        Finish();
    });
}

void DepthLimitedSearch::SearchNow(const TileMap& graph, Tile* start, Tile* goal, int depth)
{
    if (!Prepare(graph, start, goal, depth)) {
        return;
    }
    Search();
    Finish();
}

void DepthLimitedSearch::Search()
{
    const auto& permutations = DirectionSetPermutations();
    std::uint64_t allowance = std::numeric_limits<std::uint64_t>::max();
    if (_budget) {
        const std::uint64_t used = _budget->Used.load();
        // With Limit 1000 and 940 used, 60 steps are left. The comparison keeps the unsigned
        // subtraction from wrapping once the budget is spent.
        allowance = used >= _budget->Limit ? 0 : _budget->Limit - used;
    }

    std::int32_t* const path = _path.data();
    std::int8_t* const iteration = _iterationByTile.data();
    std::uint16_t* const permutation = _permutationByTile.data();
    std::uint8_t* const visited = _visited.data();
    std::int8_t* const direction = _directionByTile.data();
    const std::int32_t* const next = _next.data();

    std::size_t size = 0;
    if (_start >= 0) {
        path[size++] = _start;
        visited[_start] = 1;
    }
    int remaining = _depth;
    std::uint64_t iterations = 0;
    bool found = false;
    bool cleared = false;

    while (size > 0) {
        if (++iterations > allowance) {
            _stepLimitReached = true;
            cleared = true;
            break;
        }
        // The plain load keeps the lock out of the common pass; it is taken only once a stop has
        // been seen.
        if (_abort.load(std::memory_order_relaxed)) {
            std::lock_guard lock(_abortLock);
            if (_abort.load(std::memory_order_relaxed)) {
                cleared = true;
                break;
            }
        }
        const std::int32_t current = path[size - 1];
        // The goal counts only on the last step. A route that crosses it earlier cannot end there,
        // because the tile is then already visited.
        if (remaining <= 0) {
            if (current == _goal) {
                found = true;
                break;
            }
            visited[current] = 0;
            --size;
            ++remaining;
            continue;
        }
        int count = iteration[current];
        // Each tile draws its order once per search. Exhausted tiles go back to 0, not -1, so
        // entering one again reuses that order; drawing anew would shift the random stream and
        // with it the board a seed gives.
        if (count < 0) {
            count = 0;
            iteration[current] = 0;
            permutation[current] = static_cast<std::uint16_t>(_rng.Next(720));
        }
        if (count >= 6) {
            visited[current] = 0;
            --size;
            iteration[current] = 0;
            ++remaining;
            continue;
        }
        const int d = permutations[permutation[current]][static_cast<std::size_t>(count)];
        const std::int32_t to = next[static_cast<std::size_t>(current) * 6 + static_cast<std::size_t>(d)];
        if (to >= 0 && !visited[to]) {
            path[size++] = to;
            visited[to] = 1;
            // Abandoned tiles keep their last direction, so only the entries of tiles on the found
            // route are meaningful. The start has none.
            direction[to] = static_cast<std::int8_t>(d);
            --remaining;
        }
        // Counts the direction as tried whether or not it was open, so coming back to this tile
        // goes on with the next one.
        iteration[current] = static_cast<std::int8_t>(count + 1);
    }

    // A search cut off by an allowance of 60 stops at count 61 but is charged 60.
    _iterations = std::min(iterations, allowance);
    if (_budget) {
        _budget->Used.fetch_add(_iterations);
    }
    if (cleared) {
        std::fill(_directionByTile.begin(), _directionByTile.end(), std::int8_t{-1});
    }
    if (found) {
        // Goal first, start last.
        _result.reserve(size);
        for (std::size_t i = size; i-- > 0;) {
            _result.push_back(_tiles[static_cast<std::size_t>(path[i])]);
        }
    }
}

// Search writes its results without a lock; clearing the flag under _busyLock makes them visible
// to the getters. Notifying while still holding the lock keeps a waiting destructor from freeing
// the condition variable too early.
void DepthLimitedSearch::Finish()
{
    std::lock_guard lock(_busyLock);
    _isBusy = false;
    _busyChanged.notify_all();
}

bool DepthLimitedSearch::IsBusy() const
{
    std::lock_guard lock(_busyLock);
    return _isBusy;
}

// Only asks; the search notices at its next step, so Wait must follow before the tiles may be
// touched. Prepare does not clear the flag.
void DepthLimitedSearch::Stop()
{
    std::lock_guard lock(_abortLock);
    _abort.store(true, std::memory_order_relaxed);
}

void DepthLimitedSearch::Wait() const
{
    std::unique_lock lock(_busyLock);
    _busyChanged.wait(lock, [this] { return !_isBusy; });
}

// Appends to the list, and adds nothing while a search is running.
void DepthLimitedSearch::GetPath(std::vector<Tile*>& list) const
{
    std::lock_guard lock(_busyLock);
    if (!_isBusy) {
        list.insert(list.end(), _result.begin(), _result.end());
    }
}

void DepthLimitedSearch::GetDirectionByTile(std::unordered_map<const Tile*, int>& map) const
{
    std::lock_guard lock(_busyLock);
    if (_isBusy) {
        return;
    }
    for (std::size_t i = 0; i < _directionByTile.size(); ++i) {
        if (_directionByTile[i] >= 0) {
            map[_tiles[i]] = _directionByTile[i];
        }
    }
}

}  // namespace tuko
