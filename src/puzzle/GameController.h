#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "foundation/HexCoordinates.h"
#include "foundation/SceneSingleton.h"
#include "puzzle/BoardGenerator.h"
#include "puzzle/DepthLimitedSearch.h"
#include "puzzle/HexMap.h"
#include "puzzle/HexPathConstraint.h"
#include "puzzle/LevelParameters.h"
#include "puzzle/PlayTimer.h"
#include "puzzle/Puzzle.h"
#include "puzzle/Tile.h"

namespace tuko {

// The puzzle of the level being played, as the rest of the game reaches it: builds boards,
// makes and announces the moves, names hint pairs and runs the play timer. The board and its
// rules are a Puzzle, BoardGenerator builds it (one step per frame while a route is searched on
// a worker), PlayTimer keeps the time and SavedGame reads a saved game.
class GameController : public SceneSingleton<GameController> {
public:
    GameController();
    ~GameController() override;

    // --- events ---
    engine::Event<> Solved;
    engine::Event<Tile*, Tile*, bool> TileSwap;

    // --- rules ---
    void SwapTiles(Tile* firstTile, Tile* secondTile, bool userInitiated);
    bool CheckSolved() { return _puzzle.CheckSolved(); }
    bool TryGetTile(HexCoordinates coordinates, Tile*& tile) const { return _puzzle.TryGetTile(coordinates, tile); }
    // The live list of the last solved check for waterway index + 1.
    const std::vector<Tile*>& GetPath(int index, bool& solved) const { return _puzzle.GetPath(index, solved); }
    bool TryGetHintTiles(Tile*& firstTile, Tile*& secondTile) const { return _puzzle.TryGetHintTiles(firstTile, secondTile); }

    // --- timer ---
    void StartTimer() { _playTimer.Start(_puzzle.IsSolved()); }
    void StopTimer() { _playTimer.Stop(); }
    std::int32_t Seconds() const { return _playTimer.Seconds(); }
    float Timer() const { return _playTimer.Timer(); }
    bool IsTimerRunning() const { return _playTimer.IsRunning(); }

    // --- board building ---
    // The board in play stays until the new one is complete; a new build abandons an unfinished one.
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
    const TileMap& GetTileMap() const { return _puzzle.GetTileMap(); }
    const std::vector<HexPathConstraint>& PathConstraints() const { return _puzzle.PathConstraints(); }
    const std::unordered_set<HexCoordinates>& RemovedTileCoordinates() const { return _puzzle.RemovedTileCoordinates(); }
    const std::vector<HexCoordinates>& InitialTileCoordinates() const { return _puzzle.InitialTileCoordinates(); }
    const HexMap<std::int32_t>& RequiredValuesByTile() const { return _puzzle.RequiredValuesByTile(); }
    const std::vector<Tile*>& SortedTiles() const { return _puzzle.SortedTiles(); }
    const LevelParameters& Parameters() const { return _puzzle.Parameters(); }
    bool IsSolved() const { return _puzzle.IsSolved(); }
    bool IsContinuing() const { return _isContinuing; }
    std::int32_t HintsUsed() const { return _puzzle.HintsUsed(); }
    void SetHintsUsed(std::int32_t value) { _puzzle.SetHintsUsed(value); }

    // --- search control (tools, tests) ---
    // Caps the route search; when it runs out the build ends unfinished and StepLimitReached
    // turns true. Null removes the cap.
    void SetSearchStepBudget(SearchStepBudget* budget) { _stepBudget = budget; }
    bool StepLimitReached() const { return _stepLimitReached; }
    // Runs each route search on the calling thread instead of the pool (same results; used
    // where no frames need to keep coming).
    void SetSearchOnWorker(bool onWorker) { _searchOnWorker = onWorker; }
    // True while a route search of this controller is queued or running.
    bool IsSearching() const { return _generator && _generator->IsSearching(); }

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnQuit() override;
    void OnDestroy() override;

private:
    // Builds a board; finished gets it complete, aborted runs when the step budget ends it.
    void StartBuild(const LevelParameters& parameters, std::function<void(Puzzle&)> finished,
                    std::function<void()> aborted);
    engine::Sequence BuildBoard(std::function<void(Puzzle&)> finished, std::function<void()> aborted);
    void StopBuild();

    Puzzle _puzzle;
    PlayTimer _playTimer;
    bool _isContinuing = false;

    engine::SequenceHandle _prepareSequence;
    std::unique_ptr<BoardGenerator> _generator;
    SearchStepBudget* _stepBudget = nullptr;
    bool _stepLimitReached = false;
    bool _searchOnWorker = true;
    std::uint64_t _buildGeneration = 0;
};

}  // namespace tuko
