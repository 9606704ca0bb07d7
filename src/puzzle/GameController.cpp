/*
 * Builds boards over several frames, puts a finished one into play and reports moves and solving.
 * Prepare, CreateBoard and PrepareSaved all go through StartBuild, which sets up one generator and
 * starts the BuildBoard coroutine to step it. _puzzle is replaced only in the callbacks that
 * receive a finished board, so until then the old one stays in play. _generator and
 * _prepareSequence describe the build in progress and are set and cleared together.
 */
#include "puzzle/GameController.h"

#include <utility>

#include "engine/core/FrameLoop.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "puzzle/ILevelProgress.h"
#include "puzzle/LevelData.h"
#include "puzzle/SavedGame.h"

namespace tuko {

GameController::GameController() = default;

GameController::~GameController() = default;

void GameController::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

// Play time is real time: slow motion does not stretch it.
void GameController::OnUpdate(float /*deltaTime*/) { _playTimer.Advance(Loop().GetClock().UnscaledDeltaTime()); }

// No search thread outlives the game.
void GameController::OnQuit() { CancelPrepare(); }

void GameController::OnDestroy()
{
    StopBuild();
    SceneSingleton::OnDestroy();
}

// Listeners hear of the swap first. If it solves the board, the clock is halted, the puzzle marked
// and the progress stored before Solved is raised, so its listeners find all three settled.
void GameController::SwapTiles(Tile* firstTile, Tile* secondTile, bool userInitiated)
{
    const bool solved = _puzzle.Swap(firstTile, secondTile);
    TileSwap.Raise(firstTile, secondTile, userInitiated);
    if (solved) {
        _playTimer.Halt();
        _puzzle.MarkSolved();
        if (ILevelProgress* progress = ILevelProgress::Current(GetScene())) {
            progress->SetLevelCompleted(_puzzle.Parameters().LevelId);
        }
        Solved.Raise();
    }
}

void GameController::Shuffle(const std::vector<Tile*>* except, bool shuffleEmpties)
{
    // Swaps go through SwapTiles rather than straight to the puzzle, so TileSwap listeners can
    // follow a shuffle and tell it from a player's move by the false flag.
    _puzzle.Shuffle(except, shuffleEmpties, [this](Tile* a, Tile* b) { SwapTiles(a, b, false); });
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
        // Runs after the shuffle so that the paths GetPath hands out match the tiles as they now
        // lie. The result is dropped, so Solved is not raised here.
        CheckSolved();
        if (onReadyCallback) {
            onReadyCallback();
        }
    });
}

void GameController::CreateBoard(const LevelParameters& parameters, std::function<void()> callback)
{
    _playTimer.Reset();
    // The aborted handler is empty: when the step budget ends the build, the callback is not
    // called and StepLimitReached is the only sign.
    StartBuild(parameters, [this, callback = std::move(callback)](Puzzle& board) {
        _puzzle = std::move(board);
        if (callback) {
            callback();
        }
    }, {});
}

void GameController::StopBuild()
{
    // The coroutine has to stop before the generator goes, because it dereferences _generator each
    // time it resumes.
    _prepareSequence.Stop();
    _prepareSequence = {};
    // Waits for a search still running: it reads the abandoned board's tiles.
    _generator.reset();
}

void GameController::StartBuild(const LevelParameters& parameters, std::function<void(Puzzle&)> finished,
                                std::function<void()> aborted)
{
    StopBuild();
    _stepLimitReached = false;
    // Must exist before the sequence starts, since BuildBoard may step it at once. A null pool
    // keeps the route searches on the calling thread.
    _generator = std::make_unique<BoardGenerator>(parameters, _searchOnWorker ? &Loop().GetThreadPool() : nullptr,
                                                  _stepBudget);
    // Say build 5 finishes inside Start and its callback starts build 6: the counter is then 6,
    // the check below fails for 5, and the handle of build 6 is kept.
    const std::uint64_t build = ++_buildGeneration;
    engine::SequenceHandle handle = Loop().GetSequencer().Start(BuildBoard(std::move(finished), std::move(aborted)));
    // A build that finished at once may already have started the next one from its callback.
    if (build == _buildGeneration) {
        _prepareSequence = handle;
    }
}

engine::Sequence GameController::BuildBoard(std::function<void(Puzzle&)> finished, std::function<void()> aborted)
{
    BoardGenerator::Status status;
    // Gives up the frame only while a route is being searched; any other status ends the loop at
    // once.
    while ((status = _generator->Step()) == BoardGenerator::Status::Searching) {
        co_await engine::NextFrame();
    }
    // Both members are emptied before a callback runs. A callback that starts another build calls
    // StopBuild, which then finds neither this coroutine's handle nor its generator.
    std::unique_ptr<BoardGenerator> generator = std::move(_generator);
    _prepareSequence = {};
    if (status == BoardGenerator::Status::StepLimitReached) {
        _stepLimitReached = true;
        if (aborted) {
            aborted();
        }
        co_return;
    }
    // The board is local to this coroutine, so a callback that wants to keep it must move it out
    // before returning.
    Puzzle board = generator->TakeBoard();
    generator.reset();
    // Last: the callback may start the next board.
    finished(board);
}

void GameController::CancelPrepare()
{
    if (_prepareSequence.Running()) {
        StopBuild();
    }
}

// ---------------------------------------------------------------------------------------------
// Saved game

bool GameController::HasSavedGame(std::string& levelId, float& seconds) const
{
    levelId.clear();
    seconds = 0.0f;
    return false;
}

void GameController::PrepareSaved(std::function<void(bool)> onPrepareResult)
{
    const auto report = [onPrepareResult](bool ok) {
        if (onPrepareResult) {
            onPrepareResult(ok);
        }
    };
    SavedGame saved;
    ILevelProgress* progress = ILevelProgress::Current(GetScene());
    const LevelData* level = nullptr;
    // The order matters: LevelId is only meaningful after a successful parse, and progress must be
    // non-null before it is asked. A failure here reports before StartBuild, so a build already
    // under way carries on.
    if (!SavedGame::TryParse(GameConfig::GetString(GameDataIds::SavedGameData, ""), saved) || !progress ||
        !(level = progress->FindLevel(saved.LevelId))) {
        report(false);
        return;
    }
    // The tiles can only be checked against the generated board; until they fit, the board in
    // play and its clock stay as they were, so a bad saved game changes nothing.
    const PlayTimer previousTimer = _playTimer;
    _playTimer.Reset();
    StartBuild(level->GetParameters(), [this, saved = std::move(saved), previousTimer, report](Puzzle& board) {
        if (!saved.ApplyTo(board)) {
            _playTimer = previousTimer;
            report(false);
            return;
        }
        _puzzle = std::move(board);
        _playTimer.Restore(saved.Seconds);
        // Set only once the saved tiles have fitted the board; Prepare clears it when it starts.
        _isContinuing = true;
        CheckSolved();
        report(true);
    }, [this, previousTimer, report] {
        _playTimer = previousTimer;
        report(false);
    });
}

}  // namespace tuko
