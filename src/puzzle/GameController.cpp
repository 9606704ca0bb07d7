#include "puzzle/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/core/FrameLoop.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "puzzle/ILevelProgress.h"
#include "puzzle/LevelData.h"

namespace tuko {

namespace {
constexpr std::int32_t kMaxSeconds = 5999;

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

bool ParseInt(std::string_view text, std::int32_t& out)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& out)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && p == text.data() + text.size() && std::isfinite(out);
}

// "q,r" optionally followed by '_' and anything (a locked tile).
bool ParseTileField(const std::string& field, HexCoordinates& cell, bool& locked)
{
    const std::size_t mark = field.find('_');
    locked = mark != std::string::npos;
    const std::string_view cellText = std::string_view(field).substr(0, mark);
    const std::size_t comma = cellText.find(',');
    std::int32_t q = 0;
    std::int32_t r = 0;
    if (comma == std::string_view::npos || !ParseInt(cellText.substr(0, comma), q) ||
        !ParseInt(cellText.substr(comma + 1), r)) {
        return false;
    }
    cell = HexCoordinates(q, r);
    return true;
}
}  // namespace

// The board as it stood before a saved game was restored, kept until the restore succeeds.
struct GameController::Snapshot {
    std::unique_ptr<BoardLayout> boardLayout;
    std::unique_ptr<RandomSource> rng;
    std::vector<std::unique_ptr<Tile>> tiles;
    TileMap tileMap;
    std::vector<HexCoordinates> initialTileCoordinates;
    std::vector<HexPathConstraint> pathConstraints;
    HexMap<std::int32_t> requiredValuesByTile;
    std::vector<Tile*> sortedTiles;
    std::array<std::vector<Tile*>, 3> paths;
    std::array<bool, 3> pathSolved{};
    std::unordered_set<HexCoordinates> removedTileCoordinates;
    LevelParameters parameters;
    bool updateTime = false;
    float timer = 0.0f;
    std::int32_t seconds = 0;
    std::int32_t hintsUsed = 0;
    bool isSolved = false;
    bool isContinuing = false;
};

GameController::GameController() = default;

GameController::~GameController() { RetireSearch(); }

void GameController::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

void GameController::OnQuit() { CancelPrepare(); }

void GameController::OnDestroy()
{
    _prepareSequence.Stop();
    RetireSearch();
    SceneSingleton::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Rules

void GameController::SwapTiles(Tile* firstTile, Tile* secondTile, bool userInitiated)
{
    std::swap(firstTile->Coordinates, secondTile->Coordinates);
    _tileMap.Set(firstTile->Coordinates, firstTile);
    _tileMap.Set(secondTile->Coordinates, secondTile);
    const bool solved = CheckSolved();
    TileSwap.Raise(firstTile, secondTile, userInitiated);
    if (solved) {
        _updateTime = false;
        _isSolved = true;
        if (ILevelProgress* progress = ILevelProgress::Current()) {
            progress->SetLevelCompleted(_parameters.LevelId);
        }
        Solved.Raise();
    }
}

bool GameController::CheckSolved()
{
    bool all = true;
    for (const HexPathConstraint& constraint : _pathConstraints) {
        const std::int32_t v = constraint.Value;
        if (v < 1 || v > 3) {
            continue;
        }
        auto& list = _paths[static_cast<std::size_t>(v - 1)];
        list.clear();
        Tile* start = _tileMap.GetOr(constraint.Start, nullptr);
        Tile* goal = _tileMap.GetOr(constraint.Goal, nullptr);
        bool reached = false;
        if (start) {
            list.push_back(start);
            const Tile* current = start;
            int arrival = -1;
            bool moved = true;
            while (moved) {
                moved = false;
                for (int d = 0; d < 6; ++d) {
                    if (d == arrival || current->GetDirectionValue(d) != v) {
                        continue;
                    }
                    Tile* next = _tileMap.GetOr(current->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)], nullptr);
                    if (!next || next->GetDirectionValue(OppositeDirection(d)) != v) {
                        continue;
                    }
                    list.push_back(next);
                    if (next == goal) {
                        reached = true;
                    } else if (!reached) {
                        current = next;
                        arrival = OppositeDirection(d);
                        moved = true;
                        break;
                    }
                }
            }
        }
        _pathSolved[static_cast<std::size_t>(v - 1)] = reached;
        all = all && reached;
    }
    return all;
}

bool GameController::TryGetTile(HexCoordinates coordinates, Tile*& tile) const
{
    tile = nullptr;
    return _tileMap.TryGet(coordinates, tile);
}

const std::vector<Tile*>& GameController::GetPath(int index, bool& solved) const
{
    solved = _pathSolved[static_cast<std::size_t>(index)];
    return _paths[static_cast<std::size_t>(index)];
}

bool GameController::TryGetHintTiles(Tile*& firstTile, Tile*& secondTile) const
{
    firstTile = nullptr;
    secondTile = nullptr;
    if (_isSolved) {
        return false;
    }
    const std::size_t n = _sortedTiles.size();
    // Each tile's pattern and the pattern its cell wants, looked up once for the double scan.
    constexpr std::size_t kInline = 128;
    std::int32_t inlineHave[kInline];
    std::int32_t inlineWant[kInline];
    std::vector<std::int32_t> heapHave;
    std::vector<std::int32_t> heapWant;
    std::int32_t* have = inlineHave;
    std::int32_t* want = inlineWant;
    if (n > kInline) {
        heapHave.resize(n);
        heapWant.resize(n);
        have = heapHave.data();
        want = heapWant.data();
    }
    for (std::size_t k = 0; k < n; ++k) {
        have[k] = _sortedTiles[k]->Hash();
        want[k] = _requiredValuesByTile.GetOr(_sortedTiles[k]->Coordinates, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t h = have[i];
        if (h == want[i]) {
            continue;
        }
        for (std::size_t j = n; j-- > 0;) {
            if (have[j] != want[j] && h == want[j]) {
                firstTile = _sortedTiles[i];
                secondTile = _sortedTiles[j];
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Timer

void GameController::OnUpdate(float /*deltaTime*/)
{
    if (!_updateTime) {
        return;
    }
    // Play time is real time: slow motion does not stretch it.
    _timer += Loop().GetClock().UnscaledDeltaTime();
    if (_timer >= 1.0f) {
        _timer -= 1.0f;
        _seconds += 1;
    }
    if (_seconds >= kMaxSeconds) {
        _seconds = kMaxSeconds;
        _updateTime = false;
    }
}

void GameController::StartTimer()
{
    _blockTimerCount = std::max(_blockTimerCount - 1, 0);
    if (_blockTimerCount == 0) {
        _updateTime = !_isSolved && _seconds < kMaxSeconds;
    }
}

void GameController::StopTimer()
{
    _updateTime = false;
    _blockTimerCount += 1;
}

// ---------------------------------------------------------------------------------------------
// Board building

void GameController::Prepare(const LevelParameters& parameters, std::function<void()> onReadyCallback, bool shuffle)
{
    _isContinuing = false;
    CreateBoard(parameters, [this, onReadyCallback = std::move(onReadyCallback), shuffle] {
        if (shuffle) {
            Shuffle(nullptr, false);
        }
        CheckSolved();
        if (onReadyCallback) {
            onReadyCallback();
        }
    });
}

void GameController::RetireSearch()
{
    if (_activeSearch) {
        _activeSearch->Stop();
        _activeSearch->Wait();
        _activeSearch.reset();
    }
}

void GameController::CreateBoard(const LevelParameters& parameters, std::function<void()> callback)
{
    StartBuild(parameters, std::move(callback), {});
}

void GameController::StartBuild(const LevelParameters& parameters, std::function<void()> callback,
                                std::function<void()> onAbort)
{
    // An unfinished build is abandoned before its tiles and generator are replaced: its search
    // must not keep reading them.
    _prepareSequence.Stop();
    _prepareSequence = {};
    RetireSearch();
    _stepLimitReached = false;
    _onBuildAborted = std::move(onAbort);

    _parameters = parameters;
    _isSolved = false;
    _updateTime = false;
    _timer = 0.0f;
    _hintsUsed = 0;
    _seconds = 0;

    _boardLayout = std::make_unique<BoardLayout>(parameters);
    _initialTileCoordinates.clear();
    _boardLayout->GetCoordinates(_initialTileCoordinates);

    _tileMap.Clear();
    _workMap.Clear();
    _removedTileCoordinates.clear();
    _sortedTiles.clear();
    _requiredValuesByTile.Clear();
    _tiles.clear();
    _tiles.reserve(_initialTileCoordinates.size());
    for (std::size_t i = 0; i < _initialTileCoordinates.size(); ++i) {
        const HexCoordinates cell = _initialTileCoordinates[i];
        if (_tileMap.Contains(cell)) {
            continue;  // cells are unique by construction of the layout reading
        }
        _tiles.push_back(std::make_unique<Tile>(static_cast<std::int32_t>(i), cell));
        _tileMap.Set(cell, _tiles.back().get());
    }
    for (auto& path : _paths) {
        path = {};
    }
    _pathConstraints.clear();
    _boardLayout->GetPathConstraints(_pathConstraints);

    _rng = std::make_unique<RandomSource>(StringSeedHash(parameters.Seed));

    auto n = static_cast<std::int32_t>(_pathConstraints.size());
    while (n > parameters.PathCount) {
        const std::int32_t drop = _rng->Next(static_cast<std::int32_t>(_pathConstraints.size()));
        _pathConstraints.erase(_pathConstraints.begin() + drop);
        --n;
    }
    for (std::size_t i = 0; i < _pathConstraints.size(); ++i) {
        if (Tile* start = _tileMap.GetOr(_pathConstraints[i].Start, nullptr)) {
            start->GoalValue = static_cast<std::int32_t>(i) + 1;
        }
        if (Tile* goal = _tileMap.GetOr(_pathConstraints[i].Goal, nullptr)) {
            goal->GoalValue = static_cast<std::int32_t>(i) + 1;
        }
    }

    const std::uint64_t build = ++_buildGeneration;
    engine::SequenceHandle handle = Loop().GetSequencer().Start(BuildBoard(std::move(callback)));
    // A build that finished at once may already have started the next one from its callback.
    if (build == _buildGeneration) {
        _prepareSequence = handle;
    }
}

void GameController::ScrambleCandidates(std::vector<HexCoordinates>& candidates)
{
    for (std::size_t n = candidates.size(); n >= 2; --n) {
        const auto k = static_cast<std::size_t>(_rng->Next(static_cast<std::int32_t>(n)));
        std::swap(candidates[k], candidates[n - 1]);
    }
}

void GameController::HideCandidates(const std::vector<HexCoordinates>& candidates)
{
    // More hidden tiles than candidates is an authoring error; the surplus is ignored.
    const std::size_t hidden =
        std::min(candidates.size(), static_cast<std::size_t>(std::max(_parameters.HiddenTileCount, 0)));
    for (std::size_t i = 0; i < hidden; ++i) {
        _workMap.Remove(candidates[i]);
    }
}

engine::Sequence GameController::BuildBoard(std::function<void()> callback)
{
    std::vector<HexCoordinates> candidates;
    for (const auto& [cell, tile] : _tileMap) {
        bool interior = true;
        for (const HexCoordinates& direction : HexCoordinates::Directions) {
            interior = interior && _tileMap.Contains(cell + direction);
        }
        if (interior) {
            candidates.push_back(cell);
        }
    }
    for (const HexPathConstraint& constraint : _pathConstraints) {
        std::erase(candidates, constraint.Start);
        std::erase(candidates, constraint.Goal);
    }
    ScrambleCandidates(candidates);
    _workMap = _tileMap;
    HideCandidates(candidates);

    std::vector<Tile*> route;
    std::unordered_map<const Tile*, int> directions;
    for (std::size_t i = 0; i < _pathConstraints.size();) {
        const HexPathConstraint constraint = _pathConstraints[i];
        Tile* start = _workMap.GetOr(constraint.Start, nullptr);
        Tile* goal = _workMap.GetOr(constraint.Goal, nullptr);

        RetireSearch();
        _activeSearch = std::make_unique<DepthLimitedSearch>(*_rng);
        _activeSearch->SetStepBudget(_stepBudget);
        const int depth = constraint.Length + _parameters.ExtraPathLength;
        if (_searchOnWorker) {
            _activeSearch->Start(Loop().GetThreadPool(), _workMap, start, goal, depth);
        } else {
            _activeSearch->SearchNow(_workMap, start, goal, depth);
        }
        while (_activeSearch->IsBusy()) {
            co_await engine::NextFrame();
        }
        if (_activeSearch->StepLimitReached()) {
            _stepLimitReached = true;
            _activeSearch.reset();
            _prepareSequence = {};
            if (auto onAbort = std::exchange(_onBuildAborted, {})) {
                onAbort();
            }
            co_return;
        }

        route.clear();
        directions.clear();
        _activeSearch->GetPath(route);
        _activeSearch->GetDirectionByTile(directions);

        if (route.empty()) {
            // No route of that length: start over with other hidden cells.
            for (const auto& [cell, tile] : _workMap) {
                tile->Clear();
            }
            _workMap = _tileMap;
            ScrambleCandidates(candidates);
            HideCandidates(candidates);
            i = 0;
            continue;
        }
        for (std::size_t j = 0; j + 1 < route.size(); ++j) {
            const int d = directions[route[j]];
            route[j]->SetDirectionValue(OppositeDirection(d), constraint.Value);
            route[j + 1]->SetDirectionValue(d, constraint.Value);
        }
        ++i;
    }

    _tileMap = _workMap;
    _workMap.Clear();
    for (const HexCoordinates& cell : candidates) {
        _removedTileCoordinates.insert(cell);
    }
    _requiredValuesByTile.Clear();
    for (const auto& [cell, tile] : _tileMap) {
        if (tile->Hash() >= 1) {
            _requiredValuesByTile.Set(cell, tile->Hash());
        }
    }

    if (_parameters.LockedTileCount >= 1) {
        std::vector<std::pair<std::int32_t, Tile*>> keyed;
        for (const auto& [cell, tile] : _tileMap) {
            if (tile->GoalValue == 0) {
                keyed.emplace_back(_rng->Next(static_cast<std::int32_t>(_tileMap.Count())), tile);
            }
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
            return a.second->GetPathCount() > b.second->GetPathCount();
        });
        const std::size_t count = std::min(keyed.size(), static_cast<std::size_t>(_parameters.LockedTileCount));
        for (std::size_t k = 0; k < count; ++k) {
            keyed[k].second->IsLocked = true;
        }
    }

    _sortedTiles.clear();
    for (const auto& [cell, tile] : _tileMap) {
        if (tile->IsSelectable()) {
            _sortedTiles.push_back(tile);
        }
    }
    std::stable_sort(_sortedTiles.begin(), _sortedTiles.end(),
                     [](const Tile* a, const Tile* b) { return a->GetPathCount() > b->GetPathCount(); });

    _prepareSequence = {};
    _activeSearch.reset();
    _onBuildAborted = {};
    // Last: the callback may start the next board.
    if (callback) {
        callback();
    }
}

void GameController::Shuffle(const std::vector<Tile*>* except, bool shuffleEmpties)
{
    std::vector<Tile*> candidates;
    for (const auto& [cell, tile] : _tileMap) {
        if (tile->IsSelectable() && !(except && std::find(except->begin(), except->end(), tile) != except->end())) {
            candidates.push_back(tile);
        }
    }
    const std::size_t count = candidates.size();
    const std::size_t half = (count + 1) / 2;
    std::vector<Tile*> first;
    if (half >= 1) {
        std::vector<std::pair<std::int32_t, Tile*>> keyed;
        keyed.reserve(count);
        for (Tile* tile : candidates) {
            keyed.emplace_back(_rng->Next(), tile);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < half; ++k) {
            first.push_back(keyed[k].second);
        }
    }
    std::vector<Tile*> rest;
    for (Tile* tile : candidates) {
        if (std::find(first.begin(), first.end(), tile) == first.end()) {
            rest.push_back(tile);
        }
    }
    const std::size_t L = rest.size();
    if (L == 0) {
        return;  // a single movable tile has nothing to trade places with
    }
    std::size_t b = 0;
    for (std::size_t i = half; i-- > 0;) {
        Tile* t1 = first[i];
        Tile* t2 = rest[(i + b) % L];
        if (!shuffleEmpties && t1->Hash() == 0 && t2->Hash() == 0) {
            continue;
        }
        for (std::size_t tries = 0; tries < L; ++tries) {
            if (t1->Hash() != t2->Hash()) {
                break;
            }
            b = (b + 1) % L;
            t2 = rest[(i + b) % L];
        }
        SwapTiles(t1, t2, false);
    }
}

void GameController::CancelPrepare()
{
    if (!_prepareSequence.Running()) {
        return;
    }
    _prepareSequence.Stop();
    _prepareSequence = {};
    RetireSearch();
}

// ---------------------------------------------------------------------------------------------
// Saved game

bool GameController::HasSavedGame(std::string& levelId, float& seconds) const
{
    levelId.clear();
    seconds = 0.0f;
    return false;
}

std::unique_ptr<GameController::Snapshot> GameController::TakeSnapshot()
{
    auto s = std::make_unique<Snapshot>();
    s->boardLayout = std::move(_boardLayout);
    s->rng = std::move(_rng);
    s->tiles = std::move(_tiles);
    _tiles.clear();
    s->tileMap = _tileMap;
    s->initialTileCoordinates = _initialTileCoordinates;
    s->pathConstraints = _pathConstraints;
    s->requiredValuesByTile = _requiredValuesByTile;
    s->sortedTiles = _sortedTiles;
    s->paths = _paths;
    s->pathSolved = _pathSolved;
    s->removedTileCoordinates = _removedTileCoordinates;
    s->parameters = _parameters;
    s->updateTime = _updateTime;
    s->timer = _timer;
    s->seconds = _seconds;
    s->hintsUsed = _hintsUsed;
    s->isSolved = _isSolved;
    s->isContinuing = _isContinuing;
    return s;
}

void GameController::RestoreSnapshot(Snapshot& s)
{
    _boardLayout = std::move(s.boardLayout);
    _rng = std::move(s.rng);
    // The previous tiles were set aside untouched, so they come back as they were.
    _tiles = std::move(s.tiles);
    _tileMap = s.tileMap;
    _initialTileCoordinates = s.initialTileCoordinates;
    _pathConstraints = s.pathConstraints;
    _requiredValuesByTile = s.requiredValuesByTile;
    _sortedTiles = s.sortedTiles;
    _paths = s.paths;
    _pathSolved = s.pathSolved;
    _removedTileCoordinates = s.removedTileCoordinates;
    _parameters = s.parameters;
    _updateTime = s.updateTime;
    _timer = s.timer;
    _seconds = s.seconds;
    _hintsUsed = s.hintsUsed;
    _isSolved = s.isSolved;
    _isContinuing = s.isContinuing;
}

bool GameController::RestoreSavedArrangement(const std::vector<std::string>& fields, double elapsed, std::int32_t hints)
{
    const std::size_t tileCount = _tileMap.Count();
    if (fields.size() != 3 + tileCount) {
        return false;
    }
    std::vector<Tile*> order;
    order.reserve(tileCount);
    for (const auto& [cell, tile] : _tileMap) {
        order.push_back(tile);
    }
    std::vector<std::pair<HexCoordinates, bool>> placements;
    placements.reserve(tileCount);
    HexMap<char> used;
    for (std::size_t k = 3; k < fields.size(); ++k) {
        HexCoordinates cell;
        bool locked = false;
        if (!ParseTileField(fields[k], cell, locked) || !_tileMap.Contains(cell) || used.Contains(cell)) {
            return false;
        }
        used.Set(cell, 1);
        placements.emplace_back(cell, locked);
    }

    const double whole = std::clamp(std::trunc(elapsed), 0.0, static_cast<double>(kMaxSeconds));
    _seconds = static_cast<std::int32_t>(whole);
    // Only the fraction of the running second is carried; a saved time at the cap keeps none.
    _timer = _seconds >= kMaxSeconds ? 0.0f : static_cast<float>(elapsed - whole);
    _hintsUsed = hints;
    for (std::size_t k = 0; k < order.size(); ++k) {
        Tile* tile = order[k];
        if (placements[k].second) {
            tile->IsLocked = true;
        }
        tile->Coordinates = placements[k].first;
        _tileMap.Set(tile->Coordinates, tile);
    }
    return true;
}

void GameController::PrepareSaved(std::function<void(bool)> onPrepareResult)
{
    const auto fail = [&onPrepareResult] {
        if (onPrepareResult) {
            onPrepareResult(false);
        }
    };
    const std::vector<std::string> fields = Split(GameConfig::GetString(GameDataIds::SavedGameData, ""), ';');
    std::int32_t levelId = 0;
    double elapsed = 0.0;
    std::int32_t hints = 0;
    ILevelProgress* progress = ILevelProgress::Current();
    const LevelData* level = nullptr;
    if (fields.size() < 3 || !ParseInt(fields[0], levelId) || !ParseNumber(fields[1], elapsed) || elapsed < 0.0 ||
        !ParseInt(fields[2], hints) || hints < 0 || !progress || !(level = progress->FindLevel(levelId))) {
        fail();
        return;
    }
    for (std::size_t k = 3; k < fields.size(); ++k) {
        HexCoordinates cell;
        bool locked = false;
        if (!ParseTileField(fields[k], cell, locked)) {
            fail();
            return;
        }
    }

    // The tile fields can only be checked against the generated board; until they are, the
    // previous board is kept so that a bad saved game changes nothing.
    std::shared_ptr<Snapshot> previous = TakeSnapshot();
    auto abandon = [this, previous, onPrepareResult] {
        RestoreSnapshot(*previous);
        if (onPrepareResult) {
            onPrepareResult(false);
        }
    };
    StartBuild(level->GetParameters(), [this, fields, elapsed, hints, previous, onPrepareResult] {
        if (!RestoreSavedArrangement(fields, elapsed, hints)) {
            RestoreSnapshot(*previous);
            if (onPrepareResult) {
                onPrepareResult(false);
            }
            return;
        }
        _isContinuing = true;
        CheckSolved();
        if (onPrepareResult) {
            onPrepareResult(true);
        }
    }, std::move(abandon));
}

}  // namespace tuko
