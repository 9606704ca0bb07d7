#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "foundation/HexCoordinates.h"
#include "foundation/RandomSource.h"
#include "foundation/SceneSingleton.h"
#include "puzzle/BoardLayout.h"
#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/HexMap.h"
#include "puzzle/HexPathConstraint.h"
#include "puzzle/LevelParameters.h"
#include "puzzle/Tile.h"

namespace tuko {

// Owns the puzzle being played: builds a board from a level's parameters, swaps tiles, checks
// the waterways after every move, names hint pairs and runs the play timer.
class GameController : public SceneSingleton<GameController> {
public:
    GameController();
    ~GameController() override;

    // --- events ---
    engine::Event<> Solved;
    engine::Event<Tile*, Tile*, bool> TileSwap;

    // --- rules ---
    void SwapTiles(Tile* firstTile, Tile* secondTile, bool userInitiated);
    bool CheckSolved();
    bool TryGetTile(HexCoordinates coordinates, Tile*& tile) const;
    // The live list of the last solved check for waterway index + 1.
    const std::vector<Tile*>& GetPath(int index, bool& solved) const;
    bool TryGetHintTiles(Tile*& firstTile, Tile*& secondTile) const;

    // --- timer ---
    void StartTimer();
    void StopTimer();
    std::int32_t Seconds() const { return _seconds; }
    float Timer() const { return static_cast<float>(_seconds) + _timer; }
    bool IsTimerRunning() const { return _updateTime; }

    // --- board building ---
    void Prepare(const LevelParameters& parameters, std::function<void()> onReadyCallback, bool shuffle);
    void PrepareSaved(std::function<void(bool)> onPrepareResult);
    void CreateBoard(const LevelParameters& parameters, std::function<void()> callback);
    void Shuffle(const std::vector<Tile*>* except, bool shuffleEmpties);
    void CancelPrepare();
    bool IsPreparing() const { return _prepareSequence.Running(); }

    // --- saved game (only the reading side exists) ---
    void SaveGame() {}
    void ClearSavedGame() {}
    bool HasSavedGame(std::string& levelId, float& seconds) const;

    // --- state ---
    const TileMap& GetTileMap() const { return _tileMap; }
    const std::vector<HexPathConstraint>& PathConstraints() const { return _pathConstraints; }
    const std::unordered_set<HexCoordinates>& RemovedTileCoordinates() const { return _removedTileCoordinates; }
    const std::vector<HexCoordinates>& InitialTileCoordinates() const { return _initialTileCoordinates; }
    const HexMap<std::int32_t>& RequiredValuesByTile() const { return _requiredValuesByTile; }
    const std::vector<Tile*>& SortedTiles() const { return _sortedTiles; }
    const LevelParameters& Parameters() const { return _parameters; }
    bool IsSolved() const { return _isSolved; }
    bool IsContinuing() const { return _isContinuing; }
    std::int32_t HintsUsed() const { return _hintsUsed; }
    void SetHintsUsed(std::int32_t value) { _hintsUsed = value; }

    // --- search control (tools, tests) ---
    // Caps the route search; when it runs out the build ends unfinished and StepLimitReached
    // turns true. Null removes the cap.
    void SetSearchStepBudget(SearchStepBudget* budget) { _stepBudget = budget; }
    bool StepLimitReached() const { return _stepLimitReached; }
    // Runs each route search on the calling thread instead of the pool (same results; used
    // where no frames need to keep coming).
    void SetSearchOnWorker(bool onWorker) { _searchOnWorker = onWorker; }
    // True while a route search of this controller is queued or running.
    bool IsSearching() const { return _activeSearch && _activeSearch->IsBusy(); }

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    struct Snapshot;

    // CreateBoard with a hook for a build that runs out of search steps.
    void StartBuild(const LevelParameters& parameters, std::function<void()> callback, std::function<void()> onAbort);
    engine::Sequence BuildBoard(std::function<void()> callback);
    void ScrambleCandidates(std::vector<HexCoordinates>& candidates);
    void HideCandidates(const std::vector<HexCoordinates>& candidates);
    // Stops the search and waits for its worker, so nothing it reads goes away under it.
    void RetireSearch();
    std::unique_ptr<Snapshot> TakeSnapshot();
    void RestoreSnapshot(Snapshot& snapshot);
    bool RestoreSavedArrangement(const std::vector<std::string>& fields, double elapsed, std::int32_t hints);

    std::unique_ptr<BoardLayout> _boardLayout;
    std::unique_ptr<RandomSource> _rng;
    std::vector<std::unique_ptr<Tile>> _tiles;  // every tile of the board, hidden ones included
    TileMap _tileMap;
    TileMap _workMap;
    std::vector<HexCoordinates> _initialTileCoordinates;
    std::vector<HexPathConstraint> _pathConstraints;
    HexMap<std::int32_t> _requiredValuesByTile;
    std::vector<Tile*> _sortedTiles;
    std::array<std::vector<Tile*>, 3> _paths;
    std::array<bool, 3> _pathSolved{};
    std::unordered_set<HexCoordinates> _removedTileCoordinates;
    LevelParameters _parameters;

    bool _updateTime = false;
    float _timer = 0.0f;
    std::int32_t _blockTimerCount = 1;
    std::int32_t _seconds = 0;
    std::int32_t _hintsUsed = 0;
    bool _isSolved = false;
    bool _isContinuing = false;

    engine::SequenceHandle _prepareSequence;
    std::unique_ptr<DepthLimitedSearch> _activeSearch;
    SearchStepBudget* _stepBudget = nullptr;
    bool _stepLimitReached = false;
    bool _searchOnWorker = true;
    std::uint64_t _buildGeneration = 0;
    std::function<void()> _onBuildAborted;
};

}  // namespace tuko
