#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/HexMap.h"
#include "puzzle/LevelParameters.h"
#include "puzzle/Puzzle.h"

namespace tuko {

namespace engine {
class ThreadPool;
}

// Builds a level's board from its parameters, the same board on every machine: tiles from the
// layout, surplus waterways dropped, interior tiles hidden, every waterway routed at its exact
// length, the solved pattern recorded, tiles locked and the hint order fixed. Every random
// choice comes from one generator seeded with the seed text's hash, in a fixed order.
//
// It advances in steps so that frames keep coming while a route is searched: with a thread
// pool, each search runs on a worker and Step returns Searching until it is done (the game
// calls Step once per frame); without one, Step searches on the calling thread and finishes.
//
//   BoardGenerator generator(parameters);
//   if (generator.Run() == BoardGenerator::Status::Done) { Puzzle board = generator.TakeBoard(); }
class BoardGenerator {
public:
    enum class Status {
        Searching,         // a route search is running on the pool: call Step again later
        Done,              // the board is built: TakeBoard
        StepLimitReached,  // the search step budget ran out: the board will never be built
    };

    // Lays out the tiles and draws the waterways to keep; the rest happens in Step.
    explicit BoardGenerator(const LevelParameters& parameters, engine::ThreadPool* pool = nullptr,
                            SearchStepBudget* budget = nullptr);
    BoardGenerator(const BoardGenerator&) = delete;
    BoardGenerator& operator=(const BoardGenerator&) = delete;
    // Stops a running search and waits for its worker, which reads this generator's tiles.
    ~BoardGenerator();

    // Goes as far as it can without waiting for a worker. A level whose waterways can never be
    // routed at their lengths keeps retrying with other hidden cells, unless a budget ends it.
    Status Step();
    // Steps until done or out of budget (without a pool, one step is the whole build).
    Status Run();
    bool IsSearching() const { return _search && _search->IsBusy(); }

    // The board as it stands; complete once Step has returned Done.
    const Puzzle& Board() const { return _board; }
    Puzzle TakeBoard() { return std::move(_board); }

private:
    enum class Phase { Hide, Route, Finish, Done, OutOfSteps };

    void CollectHideCandidates();
    void ScrambleCandidates();
    // A fresh copy of the board to route on, without the first hidden-tile-count candidates.
    void StartAttempt();
    void StartSearch();
    // Writes the found route into its tiles' sides, or starts over when there was none.
    bool TakeRoute();
    void RecordSolution();
    void LockTiles();
    void SortForHints();

    Puzzle _board;
    engine::ThreadPool* _pool;
    SearchStepBudget* _budget;
    Phase _phase = Phase::Hide;
    std::vector<HexCoordinates> _candidates;
    TileMap _workMap;
    std::size_t _constraint = 0;
    std::unique_ptr<DepthLimitedSearch> _search;
    std::vector<Tile*> _route;
    std::unordered_map<const Tile*, int> _directions;
};

}  // namespace tuko
