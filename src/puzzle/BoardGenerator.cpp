#include "puzzle/BoardGenerator.h"

#include <algorithm>

#include "puzzle/BoardLayout.h"

namespace tuko {

BoardGenerator::BoardGenerator(const LevelParameters& parameters, engine::ThreadPool* pool, SearchStepBudget* budget)
    : _board(parameters), _pool(pool), _budget(budget)
{
    Puzzle& b = _board;
    const BoardLayout layout(parameters);
    layout.GetCoordinates(b._initialTileCoordinates);
    b._tiles.reserve(b._initialTileCoordinates.size());
    b._tileMap.Reserve(b._initialTileCoordinates.size());
    for (std::size_t i = 0; i < b._initialTileCoordinates.size(); ++i) {
        const HexCoordinates cell = b._initialTileCoordinates[i];
        if (b._tileMap.Contains(cell)) {
            continue;  // cells are unique by construction of the layout reading
        }
        b._tiles.push_back(std::make_unique<Tile>(static_cast<std::int32_t>(i), cell));
        b._tileMap.Set(cell, b._tiles.back().get());
    }
    layout.GetPathConstraints(b._pathConstraints);

    // Surplus waterways go with the level's first draws; the survivors keep their order.
    while (static_cast<std::int32_t>(b._pathConstraints.size()) > parameters.PathCount) {
        const std::int32_t drop = b._rng.Next(static_cast<std::int32_t>(b._pathConstraints.size()));
        b._pathConstraints.erase(b._pathConstraints.begin() + drop);
    }
    // End pieces are numbered by their waterway's place in the list, not by its side value.
    for (std::size_t i = 0; i < b._pathConstraints.size(); ++i) {
        for (const HexCoordinates end : {b._pathConstraints[i].Start, b._pathConstraints[i].Goal}) {
            if (Tile* tile = b._tileMap.GetOr(end, nullptr)) {
                tile->GoalValue = static_cast<std::int32_t>(i) + 1;
            }
        }
    }
}

BoardGenerator::~BoardGenerator()
{
    if (_search) {
        _search->Stop();
        _search->Wait();
    }
}

BoardGenerator::Status BoardGenerator::Step()
{
    for (;;) {
        switch (_phase) {
        case Phase::Hide:
            CollectHideCandidates();
            ScrambleCandidates();
            StartAttempt();
            _phase = Phase::Route;
            break;
        case Phase::Route:
            if (_constraint == _board._pathConstraints.size()) {
                _phase = Phase::Finish;
                break;
            }
            if (!_search) {
                StartSearch();
            }
            if (_search->IsBusy()) {
                return Status::Searching;
            }
            if (_search->StepLimitReached()) {
                _search.reset();
                _phase = Phase::OutOfSteps;
                break;
            }
            if (TakeRoute()) {
                ++_constraint;
            }
            break;
        case Phase::Finish:
            // The routes are in: the board stands solved, which is the pattern to restore.
            _board._tileMap = _workMap;
            _workMap.Clear();
            _board._removedTileCoordinates.reserve(_candidates.size());
            _board._removedTileCoordinates.insert(_candidates.begin(), _candidates.end());
            RecordSolution();
            LockTiles();
            SortForHints();
            _phase = Phase::Done;
            break;
        case Phase::Done:
            return Status::Done;
        case Phase::OutOfSteps:
            return Status::StepLimitReached;
        }
    }
}

BoardGenerator::Status BoardGenerator::Run()
{
    for (;;) {
        const Status status = Step();
        if (status != Status::Searching) {
            return status;
        }
        _search->Wait();
    }
}

// Interior cells (all six neighbours on the board) that are no waterway's end.
void BoardGenerator::CollectHideCandidates()
{
    const TileMap& map = _board._tileMap;
    for (const auto& [cell, tile] : map) {
        bool interior = true;
        for (const HexCoordinates& direction : HexCoordinates::Directions) {
            interior = interior && map.Contains(cell + direction);
        }
        if (interior) {
            _candidates.push_back(cell);
        }
    }
    for (const HexPathConstraint& constraint : _board._pathConstraints) {
        std::erase(_candidates, constraint.Start);
        std::erase(_candidates, constraint.Goal);
    }
}

void BoardGenerator::ScrambleCandidates()
{
    for (std::size_t n = _candidates.size(); n >= 2; --n) {
        const auto k = static_cast<std::size_t>(_board._rng.Next(static_cast<std::int32_t>(n)));
        std::swap(_candidates[k], _candidates[n - 1]);
    }
}

void BoardGenerator::StartAttempt()
{
    _workMap = _board._tileMap;
    // More hidden tiles than candidates is an authoring error; the surplus is ignored.
    const std::size_t hidden = std::min(_candidates.size(),
                                        static_cast<std::size_t>(std::max(_board._parameters.HiddenTileCount, 0)));
    for (std::size_t i = 0; i < hidden; ++i) {
        _workMap.Remove(_candidates[i]);
    }
    _constraint = 0;
}

void BoardGenerator::StartSearch()
{
    const HexPathConstraint& constraint = _board._pathConstraints[_constraint];
    Tile* start = _workMap.GetOr(constraint.Start, nullptr);
    Tile* goal = _workMap.GetOr(constraint.Goal, nullptr);
    const int depth = constraint.Length + _board._parameters.ExtraPathLength;
    // While it runs, only the search touches the tiles and the generator's random source.
    _search = std::make_unique<DepthLimitedSearch>(_board._rng);
    _search->SetStepBudget(_budget);
    if (_pool) {
        _search->Start(*_pool, _workMap, start, goal, depth);
    } else {
        _search->SearchNow(_workMap, start, goal, depth);
    }
}

bool BoardGenerator::TakeRoute()
{
    _route.clear();
    _directions.clear();
    _search->GetPath(_route);
    _search->GetDirectionByTile(_directions);
    _search.reset();

    if (_route.empty()) {
        // No route of that length: start over from the first waterway, with other hidden cells.
        // Every attempt continues the same random stream. Starting over takes about as long as
        // sixteen search steps per cell, plus a little; it counts against the bound, or a level
        // whose every attempt fails at once would restart for minutes within its steps.
        if (_budget) {
            _budget->Charge(16 * (static_cast<std::uint64_t>(_board._tileMap.Count()) + 8));
        }
        for (const auto& [cell, tile] : _workMap) {
            tile->Clear();
        }
        ScrambleCandidates();
        StartAttempt();
        return false;
    }
    // The route runs goal first; each tile was entered from the one after it. Later waterways
    // see these sides as taken.
    const std::int32_t value = _board._pathConstraints[_constraint].Value;
    for (std::size_t j = 0; j + 1 < _route.size(); ++j) {
        const int d = _directions[_route[j]];
        _route[j]->SetDirectionValue(OppositeDirection(d), value);
        _route[j + 1]->SetDirectionValue(d, value);
    }
    return true;
}

void BoardGenerator::RecordSolution()
{
    _board._requiredValuesByTile.Clear();
    _board._requiredValuesByTile.Reserve(_board._tileMap.Count());
    for (const auto& [cell, tile] : _board._tileMap) {
        if (tile->Hash() >= 1) {
            _board._requiredValuesByTile.Set(cell, tile->Hash());
        }
    }
}

// Crossings first: most water sides, then a random key, then map order. Empty tiles are locked
// only when there are more locks than tiles with water.
void BoardGenerator::LockTiles()
{
    const TileMap& map = _board._tileMap;
    if (_board._parameters.LockedTileCount < 1) {
        return;  // and nothing is drawn
    }
    std::vector<std::pair<std::int32_t, Tile*>> keyed;
    for (const auto& [cell, tile] : map) {
        if (tile->GoalValue == 0) {
            keyed.emplace_back(_board._rng.Next(static_cast<std::int32_t>(map.Count())), tile);
        }
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        return a.second->GetPathCount() > b.second->GetPathCount();
    });
    const std::size_t count = std::min(keyed.size(), static_cast<std::size_t>(_board._parameters.LockedTileCount));
    for (std::size_t k = 0; k < count; ++k) {
        keyed[k].second->IsLocked = true;
    }
}

// Hints look at the tiles with the most water first, ties in map order.
void BoardGenerator::SortForHints()
{
    std::vector<Tile*>& sorted = _board._sortedTiles;
    sorted.clear();
    sorted.reserve(_board._tileMap.Count());
    for (const auto& [cell, tile] : _board._tileMap) {
        if (tile->IsSelectable()) {
            sorted.push_back(tile);
        }
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Tile* a, const Tile* b) { return a->GetPathCount() > b->GetPathCount(); });
}

}  // namespace tuko
