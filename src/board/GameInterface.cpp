/*
 * Runs a board from its build to its removal by calling the pieces in a fixed order. StartBoard
 * fills the pools, builds tiles, rings and extras from one random stream, and listens to the
 * controller; the last tile's finished show then starts the timer and the agents. Stop silences
 * the pieces and hides the tiles, and Cleanup hands them back and runs the waiting callbacks. A
 * new generation at both ends of a board's life lets delayed work notice that its board is gone.
 */
#include "board/GameInterface.h"

#include "board/TileAgentController.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "foundation/RandomSource.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "services/AudioEventPlayer.h"

namespace tuko {
namespace {

const GameInterfaceSettings kDefaultSettings;

}  // namespace

// Falls back to default values, so callers can read settings without a null check.
const GameInterfaceSettings& GameInterface::Settings() const { return settings ? *settings : kDefaultSettings; }

void GameInterface::PlaySound(std::string_view id)
{
    AudioEventPlayer::Play(id);
    SoundRequested.Raise(id);
}

void GameInterface::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

// StartBoard makes the same call again and gives up when it returns false.
void GameInterface::OnStart() { _pools.CreateTilePools(Settings(), GetNode()); }

void GameInterface::OnUpdate(float /*deltaTime*/) { _wave.KeepCameraLevel(); }

void GameInterface::OnDestroy()
{
    // Whatever could still call into this object is ended before the base class takes its turn.
    _view.Stop();
    _zoom.Stop();
    _wave.Stop();
    _hints.KillLoops();
    UnsubscribeFromController();
    SceneSingleton::OnDestroy();
}

// --- construction ---

void GameInterface::StartBoard()
{
    GameController* controller = GameController::Instance();
    if (!controller || !tileHolder) {
        engine::log::Error("GameInterface - no game controller or tile holder to build the board with");
        return;
    }
    if (!_pools.CreateTilePools(Settings(), GetNode())) {
        return;
    }
    if (_teardown.Hiding()) {
        // The old tiles are still leaving: clear them away now; whoever waits for them is told.
        Stop(nullptr, false);
        // Stop ran the waiting callbacks after the tile map was emptied, so tiles found here
        // belong to a board that a callback has just built. Going on would build a second one over
        // it.
        if (_standing.tiles.Count() > 0) {
            return;  // one of them started this very board already
        }
    } else if (_standing.tiles.Count() > 0 || _surroundings.DecoTileMap().Count() > 0) {
        engine::log::Warning("GameInterface - a new board was started over a standing one; taking the old one down first");
        Stop(nullptr, false);
    }
    _standing.NewGeneration();
    _zoom.Start();
    // Whatever flew over the last board is gone; confetti belongs to the solved wave alone.
    if (confetti) {
        confetti->Stop(true);
    }
    _standing.swapping = false;
    // This one generator goes through the tiles, the rings and the extras in that order. Moving
    // one of these calls, or drawing an extra number in between, changes how a given seed looks.
    RandomSource rng(StringSeedHash(controller->Parameters().Seed));
    // The builder hands over the tile whose finished show stands for the whole board's. Its token
    // is kept so the watch can be ended from either the show or a teardown.
    if (!_builder.Build(*controller, rng, [this](GameTile& last) {
            _lastTile = &last;
            _lastTileToken = last.StateChanged.SubscribeUnscoped([this](Transitionable&, TransitionState state) { OnLastTileStateChanged(state); });
        })) {
        return;
    }
    _surroundings.BuildRings(*controller, _standing.tiles, _standing.tileOffset, rng);
    SubscribeToController(*controller);
    _surroundings.BuildExtras(_builder.Rewards(), rng);
}

// Acts once per board: the watch ends first, so a later report from the same tile cannot start the
// timer again. The board counts as fully shown before Started is raised, so listeners already see
// that state.
void GameInterface::OnLastTileStateChanged(TransitionState state)
{
    if (state != TransitionState::ShowFinish) {
        return;
    }
    StopWatchingLastTile();
    _standing.fullyShown = true;
    if (GameController* controller = GameController::Instance()) {
        controller->StartTimer();
    }
    if (TileAgentController* agents = TileAgentController::Instance()) {
        agents->EnableAgents();
    }
    if (worldAgents) {
        worldAgents->EnableAgents();
    }
    Started.Raise();
}

void GameInterface::StopWatchingLastTile()
{
    // Null means nothing is watched, which lets Stop call this after the show has ended by itself.
    if (_lastTile) {
        _lastTile->StateChanged.Unsubscribe(_lastTileToken);
        _lastTile = nullptr;
    }
}

void GameInterface::SubscribeToController(GameController& controller)
{
    // There is room for one pair of tokens. Subscribing twice would overwrite them, leaving the
    // first handlers impossible to remove and each swap handled twice.
    if (_subscribed) {
        return;
    }
    _solvedToken = controller.Solved.SubscribeUnscoped([this] { OnGameSolved(); });
    _swapToken = controller.TileSwap.SubscribeUnscoped(
        [this](Tile* first, Tile* second, bool userInitiated) { OnTileSwap(first, second, userInitiated); });
    _subscribed = true;
}

void GameInterface::UnsubscribeFromController()
{
    if (!_subscribed) {
        return;
    }
    if (GameController* controller = GameController::Instance()) {
        controller->Solved.Unsubscribe(_solvedToken);
        controller->TileSwap.Unsubscribe(_swapToken);
        _subscribed = false;
    }
}

GameTileVariant* GameInterface::GetGameTileVariantInstance(TileVariant variant) { return _pools.TakeTileModel(variant); }

GameTilePathVariant* GameInterface::GetGameTilePathVariantInstance(TilePathVariant variant) { return _pools.TakePathModel(variant); }

std::vector<GameTileDecoration*> GameInterface::GetGameTileDecorations(std::int32_t size, RandomSource& rng)
{
    return _decorations.Draw(size, rng);
}

bool GameInterface::TryGetDecoration(RandomSource& rng, std::int32_t& size, GameTileDecoration*& decoration)
{
    return _decorations.TryDraw(rng, size, decoration);
}

glm::vec3 GameInterface::CoordinatesToPosition(HexCoordinates c) const
{
    const Vector3 p = HexCoordinates::CoordinatesToPosition3D(c);
    // Scales all three axes: a layout position of (1, 0, 2) with a TileSize of 2 becomes (2, 0,
    // 4). The board's tile offset is not added here.
    return glm::vec3(p.x, p.y, p.z) * static_cast<float>(Settings().TileSize);
}

bool GameInterface::TryGetTile(HexCoordinates c, GameTile*& tile) const { return _standing.tiles.TryGet(c, tile); }

GameTile* GameInterface::GetTileClosestTo(const glm::vec3& worldPosition) const
{
    GameTile* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [coordinates, tile] : _standing.tiles) {
        const glm::vec3 d = tile->GetNode().Position() - worldPosition;
        // The squared distance orders tiles just as the real one does and spares a square root. On
        // a tie the tile met first is kept, and an empty board gives null.
        const float distance = glm::dot(d, d);
        if (!best || distance < bestDistance) {
            best = tile;
            bestDistance = distance;
        }
    }
    return best;
}

// --- surroundings ---

const std::vector<HexCoordinates>& GameInterface::GetEdgeCoordinates(int ring) const { return _surroundings.GetEdgeCoordinates(ring); }

std::vector<HexCoordinates> GameInterface::GetOuterEdgeCoordinates() const
{
    const GameController* controller = GameController::Instance();
    // Without a controller the width is taken as 0.
    return _surroundings.GetOuterEdgeCoordinates(controller ? controller->Parameters().Width : 0);
}

// --- interaction ---

GameTile* GameInterface::ProcessPress(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed)
{
    return _picking.Press(screenPoint, allowed);
}

GameTile* GameInterface::ProcessPressOn(GameTile& tile, std::optional<std::span<const HexCoordinates>> allowed)
{
    return _picking.PressTile(tile, allowed);
}

// Two fingers pinch the zoom; only one turns the view.
void GameInterface::ProcessDragBegin(glm::vec2 /*delta*/)
{
    if (!_zoom.Pinching()) {
        _view.DragBegin();
    }
}

void GameInterface::ProcessDrag(glm::vec2 delta)
{
    if (!_zoom.Pinching()) {
        _view.Drag(delta);
    }
}

void GameInterface::ProcessDragEnd(glm::vec2 delta)
{
    // A drag that ends during a pinch is dropped, so it gives the view no release spin.
    if (!_zoom.Pinching()) {
        _view.DragEnd(delta);
    }
}

void GameInterface::SpinCamera(float velocity, float drag) { _view.SpinCamera(velocity, drag); }

void GameInterface::ShowHint()
{
    GameController* controller = GameController::Instance();
    if (!controller) {
        return;
    }
    // The pick is released before the hint is looked for, whether or not one is found.
    _picking.DropSelection(true);
    _hints.Show(*controller);
}

void GameInterface::PunchHintedTiles(GameTile* tile, float delay) { _hints.Punch(tile, delay); }

void GameInterface::OnTileSwap(Tile* first, Tile* second, bool userInitiated) { _picking.OnTileSwap(first, second, userInitiated); }

void GameInterface::OnGameSolved() { _wave.Start(); }

// --- teardown ---

void GameInterface::Stop(std::function<void()> callback, bool animate)
{
    // Joined before any branch, so the callback is on the list whichever path reaches Cleanup.
    _teardown.Join(std::move(callback));
    if (_teardown.Hiding()) {
        // The tiles are already leaving: wait with them, or clear them away now.
        if (!animate) {
            Cleanup();
        }
        return;
    }
    _wave.EndWithCameraHome();
    _view.GoHome();
    _zoom.Stop();

    _standing.swapping = false;
    _picking.DropSelection(true);
    _hints.Clear();
    _surroundings.Leave();

    // A teardown may begin while tiles are still appearing. Clearing the flag and ending the watch
    // keeps that unfinished show from starting the timer on a board that is leaving.
    _standing.fullyShown = false;
    StopWatchingLastTile();
    if (GameController* controller = GameController::Instance()) {
        controller->StopTimer();
    }
    UnsubscribeFromController();

    // Without tiles there is no last one to wait for, and the code below would use a null pointer.
    if (!animate || _standing.tiles.Count() == 0) {
        Cleanup();
        return;
    }
    GameTile* last = nullptr;
    std::int32_t order = 0;
    for (const auto& [coordinates, tile] : _standing.tiles) {
        tile->ResetInitialPosition();
        // Orders run 0, 1, 2 and on, so the tile kept in last has the highest one. Its end is
        // taken as the end of the whole hide.
        tile->Hide(order++);
        last = tile;
    }
    _surroundings.HideRings();
    // Waiting starts once every hide is under way; a last tile that is hidden already (or hid
    // at once) will report nothing more.
    if (last->State() == TransitionState::HideFinish) {
        Cleanup();
    } else {
        _teardown.WaitFor(*last, [this] { Cleanup(); });
    }
}

void GameInterface::Cleanup()
{
    // Taken out first and kept locally, so a callback that starts or stops a board works on fresh
    // teardown state and not on the list being run.
    std::vector<std::function<void()>> callbacks = _teardown.Finish();
    // Late swap ends, locks and the solved wave see that their board is gone.
    _standing.NewGeneration();
    _picking.ParkSelector();
    if (TileAgentController* agents = TileAgentController::Instance()) {
        agents->DisableAgents();
    }
    for (const auto& [coordinates, tile] : _standing.tiles) {
        _pools.ReturnModels(*tile);
        _pools.ReturnBoardTile(*tile);
    }
    _standing.tiles.Clear();
    _surroundings.Clear();
    // Callbacks come last: StartBoard looks at these maps, and a callback may call it directly.
    for (const auto& callback : callbacks) {
        callback();
    }
}

}  // namespace tuko
