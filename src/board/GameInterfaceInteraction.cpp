// Presses, swaps, hints, the turning view, the solved wave and the teardown.
#include <algorithm>
#include <cmath>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "progression/themes/WorldStaticObject.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {
namespace {

// Drops the height, since swaps are given only a target on the ground: (3, 0.2, 5) becomes (3, 5).
glm::vec2 BoardPlane(const glm::vec3& p) { return {p.x, p.z}; }

// Markers are optional scene references, so a missing one is passed over.
void SetMarker(engine::MeshRenderer* marker, bool on)
{
    if (marker) {
        marker->GetNode().SetActive(on);
    }
}

}  // namespace

void GameInterface::PlaySound(std::string_view id)
{
    AudioEventPlayer::Play(id);
    SoundRequested.Raise(id);
}

// A press has three outcomes. An ignored one returns null and raises nothing, a refused one shakes
// the tile and raises TilePressed with false, and an accepted one selects, swaps or deselects and
// raises it with true.
GameTile* GameInterface::ProcessPress(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed)
{
    GameController* controller = GameController::Instance();
    // Until the show has finished, and again once the puzzle is solved, presses have no effect.
    if (!_fullyShown || !controller || controller->IsSolved() || !worldCamera) {
        return nullptr;
    }
    const engine::Ray ray = worldCamera->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    auto& physics = GetScene().Service<engine::PhysicsWorld>();
    if (!physics.Raycast(ray.origin, ray.direction, hit, engine::PhysicsWorld::Unlimited, Settings().TileLayer) || !hit.node) {
        return nullptr;
    }
    GameTile* tile = hit.node->Get<GameTile>();
    // A tile without a puzzle tile behind it cannot be played, and one in motion is left alone
    // until it comes to rest.
    if (!tile || !tile->GetTile() || tile->IsTweening()) {
        return nullptr;
    }

    Tile* model = tile->GetTile();
    // No list at all permits each cell, while an empty list permits none.
    const bool outsideAllowed =
        allowed && std::find(allowed->begin(), allowed->end(), model->Coordinates) == allowed->end();
    bool accepted = true;
    // A refused press leaves an earlier pick as it was, so the player can still choose another
    // partner for it.
    if (!model->IsSelectable() || outsideAllowed) {
        accepted = false;
        tile->Shake();
        PlaySound(AudioEventIds::TileUnable);
    } else if (!_selectedTile) {
        _selectedTile = tile;
        if (tileSelector) {
            // Parented to the tile so the marker moves along with it. Cleanup has to take it off
            // again before the tile is pooled.
            tileSelector->GetNode().SetParent(&tile->GetNode(), false);
        }
        SetMarker(tileSelector, true);
        tile->Select();
        PlaySound(AudioEventIds::TileSelect);
        TileSelected.Raise(tile);
    } else if (_selectedTile != tile) {
        Tile* first = _selectedTile->GetTile();
        // The controller exchanges the tiles and calls back into OnTileSwap before returning.
        controller->SwapTiles(first, model, true);
        SetMarker(tileSelector, false);
        // OnTileSwap normally clears the pick already, but it returns early when it finds no tiles
        // for the pair. A swap ends the pick without a TileDeselected event.
        _selectedTile = nullptr;
    } else {
        tile->Deselect();
        PlaySound(AudioEventIds::TileDeselect);
        TileDeselected.Raise(tile);
        SetMarker(tileSelector, false);
        _selectedTile = nullptr;
    }
    // Raised last, so listeners see the selection as the press left it. For a swap, TilesSwapping
    // has already gone out by then.
    TilePressed.Raise(tile, accepted);
    return tile;
}

// Moves the two board tiles to match an exchange in the puzzle. Here a is the tile filed under
// second's coordinates and travels to first's, and b goes the other way: with second at (1, 0) and
// first at (0, 0), a is found at (1, 0), refiled under (0, 0) and moved there.
void GameInterface::OnTileSwap(Tile* first, Tile* second, bool userInitiated)
{
    GameTile* a = nullptr;
    GameTile* b = nullptr;
    // Both lookups must come before either Set, which would overwrite what the other still has to
    // read. If one fails, nothing has been changed.
    if (!first || !second || !_gameTileMap.TryGet(second->Coordinates, a) || !_gameTileMap.TryGet(first->Coordinates, b)) {
        return;
    }
    // The map changes before the tiles move, so lookups during the animation already give the new
    // places.
    _gameTileMap.Set(first->Coordinates, a);
    _gameTileMap.Set(second->Coordinates, b);
    b->GetNode().SetAsLastSibling();
    a->GetNode().SetAsLastSibling();

    // A swap leaves nothing picked; for the player's own the press clears it too, and a
    // shuffle that moves the picked tile must not leave it marked at rest height.
    if (_selectedTile == a || _selectedTile == b) {
        _selectedTile = nullptr;
        SetMarker(tileSelector, false);
    }

    // Only an exchange of the hinted pair locks anything, and it locks the first hinted tile,
    // whether that is a or b. This must be worked out before the hint is cleared below.
    const bool lockA = a == _firstHintedTile && b == _secondHintedTile;
    const bool lockB = b == _firstHintedTile && a == _secondHintedTile;
    KillHintLoops();
    _firstHintedTile = nullptr;
    _secondHintedTile = nullptr;

    _activeTileSwaps = true;
    // Copied into both callbacks. A tween that ends after Cleanup sees a different number and
    // leaves the pooled tiles alone.
    const std::uint64_t generation = _boardGeneration;
    a->SwapTowards(BoardPlane(CoordinatesToPosition(first->Coordinates)), [this, a, b, userInitiated, lockA, generation] {
        if (generation != _boardGeneration) {
            return;
        }
        // Either callback clears the flag, so the swap counts as over when the first of the two
        // tiles arrives.
        _activeTileSwaps = false;
        // Waterways are checked once the tile has landed, and only for the player's own swaps.
        if (userInitiated) {
            CheckWaterways(a, b);
        }
        if (lockA) {
            LockTile(a);
        }
    });
    b->SinkTowards(BoardPlane(CoordinatesToPosition(second->Coordinates)), [this, b, lockB, generation] {
        if (generation != _boardGeneration) {
            return;
        }
        _activeTileSwaps = false;
        if (lockB) {
            LockTile(b);
        }
    });
    if (userInitiated) {
        PlaySound(AudioEventIds::TileSwap);
        TilesSwapping.Raise(a, b);
    }
}

void GameInterface::CheckWaterways(GameTile* a, GameTile* b)
{
    const GameController* controller = GameController::Instance();
    if (!controller) {
        return;
    }
    const GameInterfaceSettings& s = Settings();
    // Path index i belongs to the constraint whose Value is i + 1. Each path updates the effects
    // at its two ends, but only indices 1 and 2 can ripple, through the Path2 and Path3 models.
    for (int i = 0; i < 3; ++i) {
        bool solved = false;
        const std::vector<Tile*>& tiles = controller->GetPath(i, solved);
        for (const HexPathConstraint& constraint : controller->PathConstraints()) {
            if (constraint.Value != i + 1) {
                continue;
            }
            for (const HexCoordinates end : {constraint.Start, constraint.Goal}) {
                GameTile* tile = nullptr;
                if (_gameTileMap.TryGet(end, tile) && tile->TileInstance()) {
                    // Runs for unsolved paths too, so a swap that breaks a path switches its end
                    // effects off again.
                    tile->TileInstance()->SetEffectsActive(solved);
                }
            }
            // One constraint per value is used, the first in the list.
            break;
        }
        // A path that was solved before is not replayed unless one of the swapped tiles lies on
        // it.
        const bool touched = std::find(tiles.begin(), tiles.end(), a->GetTile()) != tiles.end() ||
                             std::find(tiles.begin(), tiles.end(), b->GetTile()) != tiles.end();
        if (i == 0 || !solved || !touched) {
            continue;
        }
        // A ripple runs along the whole waterway, start to end.
        for (std::size_t k = 1; k + 1 < tiles.size(); ++k) {
            // The loop leaves out the first and last tile. Written as k + 1 < size(), its
            // condition is also false for an empty list, where size() - 1 would wrap around to a
            // huge number.
            GameTile* tile = nullptr;
            if (!_gameTileMap.TryGet(tiles[k]->Coordinates, tile)) {
                continue;
            }
            GameTilePathVariant* path = i == 1 ? tile->Path2Instance() : tile->Path3Instance();
            if (!path) {
                continue;
            }
            // The delay grows with the position: with an interval of 0.1 and five tiles, the three
            // inner ones start after 0.1, 0.2 and 0.3.
            engine::BlendableMoveLocalBy(path->GetNode(), glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.PathSolvedAnimationDuration)
                .SetEase(s.TileMoveEaseCurve)
                .SetDelay(s.PathSolvedAnimationRepeatInterval * static_cast<float>(k));
        }
    }
}

// Locks in two steps: the puzzle tile is locked now, and its look changes after LockDelay.
void GameInterface::LockTile(GameTile* tile)
{
    Tile* model = tile->GetTile();
    if (!model) {
        return;
    }
    const TileVariant locked = LockedVariantOf(tile->GetTileVariant());
    // At once, so it can no longer be picked while the locked look is on its way.
    model->IsLocked = true;
    const std::uint64_t generation = _boardGeneration;
    // The comparison with Instance() comes first because the board may be destroyed before this
    // runs, and the other conditions read its members. Hiding is checked as well, since the
    // generation changes only when the hide is over. The last condition catches a board tile that
    // has been given another puzzle tile.
    EventScheduler::Schedule(Settings().LockDelay, [this, tile, model, locked, generation] {
        // A teardown ends the board's generation; a tile back in its pool is never dressed again.
        if (Instance() != this || generation != _boardGeneration || _teardown.Hiding() || tile->GetTile() != model) {
            return;
        }
        // The old model goes back while the tile still names the old variant, because the pool is
        // chosen by it. SetTileVariant comes last, so a later ReturnModels finds the pool of the
        // locked model.
        const auto index = static_cast<std::size_t>(tile->GetTileVariant());
        ReturnInstance(index < _tileVariantPools.size() ? _tileVariantPools[index].get() : nullptr, tile->TileInstance());
        tile->Lock(GetGameTileVariantInstance(locked));
        tile->SetTileVariant(locked);
        const GameInterfaceSettings& s = Settings();
        // SolvedAnimation takes this same offset off again, so both must use LockedTileOffset.
        engine::BlendableMoveLocalBy(tile->GetNode(), glm::vec3(0.0f, s.LockedTileOffset, 0.0f), s.LockDuration)
            .SetEase(s.LockEase);
    });
}

// Ends the loops but leaves the hinted tile pointers alone. Callers that end the hint clear those
// themselves, while ShowHint sets new ones just before calling this.
void GameInterface::KillHintLoops()
{
    _firstTileHintSequence.Kill();
    _secondTileHintSequence.Kill();
    _firstTileHintSequence = {};
    _secondTileHintSequence = {};
}

void GameInterface::DropSelection(bool raiseEvent)
{
    if (!_selectedTile) {
        return;
    }
    // Listeners still see the pick and its marker when they hear of the release.
    GameTile* tile = _selectedTile;
    tile->Deselect();
    if (raiseEvent) {
        TileDeselected.Raise(tile);
    }
    _selectedTile = nullptr;
    SetMarker(tileSelector, false);
}

void GameInterface::ShowHint()
{
    GameController* controller = GameController::Instance();
    if (!controller) {
        return;
    }
    DropSelection(true);
    Tile* first = nullptr;
    Tile* second = nullptr;
    // With no hint to give, an earlier hint keeps its tiles and loops, though the pick is already
    // gone.
    if (!controller->TryGetHintTiles(first, second)) {
        return;
    }
    // A lookup may give null; PunchHintedTiles accepts that and does nothing.
    _firstHintedTile = _gameTileMap.GetOr(first->Coordinates, nullptr);
    _secondHintedTile = _gameTileMap.GetOr(second->Coordinates, nullptr);
    // The old loops must end before their handles are overwritten, or they would go on bumping the
    // previous pair with no way to stop them.
    KillHintLoops();
    engine::Tweens& tweens = GetScene().Service<engine::Tweens>();
    const float interval = Settings().HintBumpInterval;
    GameTile* one = _firstHintedTile;
    GameTile* two = _secondHintedTile;
    // Repeats without end: one punch, then a wait of one interval. The tile is captured by value,
    // so the loop stays with it whatever the members hold later.
    _firstTileHintSequence =
        tweens.NewSequence().AppendCallback([this, one] { PunchHintedTiles(one, 0.0f); }).AppendInterval(interval).SetLoops(-1).SetTarget(this);
    // The second tile follows 0.1 behind the first, so the pair moves in turn.
    _secondTileHintSequence =
        tweens.NewSequence().AppendCallback([this, two] { PunchHintedTiles(two, 0.1f); }).AppendInterval(interval).SetLoops(-1).SetTarget(this);
}

void GameInterface::PunchHintedTiles(GameTile* tile, float delay)
{
    const GameController* controller = GameController::Instance();
    // A beat that falls on a moving or picked tile is skipped, while the loop goes on and tries
    // again at the next interval.
    if (!tile || tile->IsTweening() || tile == _selectedTile || (controller && controller->IsSolved()) || !tile->TileInstance()) {
        return;
    }
    const GameInterfaceSettings& s = Settings();
    engine::Node& model = tile->TileInstance()->GetNode();
    // The bump is relative to where the model stands. Starting from zero keeps the remains of a
    // cut-off bump from adding up. The model moves inside the tile, so the tile's own position is
    // untouched.
    model.SetLocalPosition(glm::vec3(0.0f));
    engine::BlendableMoveLocalBy(model, glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.TileMoveDuration)
        .SetEase(s.TileMoveEaseCurve)
        .SetDelay(delay);
    tile->PunchTileContent(delay);
}

// --- the turning view ---

void GameInterface::RotateView(float degrees)
{
    if (!rotateHolder) {
        return;
    }
    // The island never turns; the camera rig swings around the board's centre.
    const glm::vec3 pivot = boardCenter ? boardCenter->Position() : glm::vec3(0.0f);
    const glm::quat turn = YawRotation(degrees);
    // Turns the offset from the pivot and adds the pivot back. With the pivot at (1, 0, 0) and the
    // rig at (1, 0, -10), half a turn takes the rig to (1, 0, 10).
    rotateHolder->SetPosition(pivot + turn * (rotateHolder->Position() - pivot));
    // The rotation is built up from many small turns. Normalizing each time keeps rounding errors
    // from distorting it.
    rotateHolder->SetRotation(glm::normalize(turn * rotateHolder->Rotation()));
}

void GameInterface::ProcessDragBegin(glm::vec2 /*delta*/)
{
    // A new drag takes over from a spin or settling that is still running.
    _rotateSequence.Stop();
    _listenForDragEnd = true;
}

void GameInterface::ProcessDrag(glm::vec2 delta)
{
    // Moves that no drag begin came before are ignored, as are those after a spin or a teardown
    // has closed the drag.
    if (_listenForDragEnd) {
        RotateView(delta.x * Settings().RotateSpeed);
    }
}

void GameInterface::ProcessDragEnd(glm::vec2 delta)
{
    if (_listenForDragEnd) {
        // Hands the drag over to a spin, which also clears the flag, so a second end without a new
        // begin does nothing.
        SpinCamera(delta.x * Settings().RotateReleaseVelocity, Settings().RotateReleaseDrag);
    }
}

void GameInterface::SpinCamera(float velocity, float drag)
{
    // Two spins at once would both turn the rig.
    _rotateSequence.Stop();
    _rotateSequence = Loop().GetSequencer().Start(Spin(velocity, drag));
    _listenForDragEnd = false;
}

// Coasts first and settles afterwards, moving once per physics step so that the pace does not
// depend on the frame rate.
engine::Sequence GameInterface::Spin(float velocity, float drag)
{
    const GameInterfaceSettings& s = Settings();
    while (std::abs(velocity) > 0.1f) {
        RotateView(velocity * s.RotateSpeed);
        co_await engine::NextPhysicsStep();
        // Loses a fixed share per step: with a step of 0.02 and a drag of 5 the factor is 0.9, so
        // 10 becomes 9, then 8.1, until it is no more than 0.1.
        velocity *= 1.0f - Loop().GetClock().FixedDeltaTime() * drag;
    }
    if (!rotateHolder) {
        co_return;
    }
    // Settle near the closest multiple of 30 degrees, approaching it exponentially.
    float yaw = std::fmod(rotateHolder->LocalEulerAngles().y, 360.0f);
    // fmod keeps the sign, so -20 has to become 340 before the remainder is taken.
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    const float a = std::fmod(yaw, 30.0f);
    // A yaw of 50 leaves 20 and turns on by 10 to 60; 340 leaves 10 and turns back by 10 to 330.
    // Exactly halfway, as at 45, it turns on.
    float remainder = a >= 15.0f ? 30.0f - a : -a;
    while (std::abs(remainder) > s.RecoveryThreshold) {
        // Each step covers the same share of what is left, so the turn slows as it nears the
        // angle. It ends within RecoveryThreshold, not exactly on the multiple.
        const float step = remainder * s.RecoveryVelocity * Loop().GetClock().FixedDeltaTime();
        remainder -= step;
        RotateView(step);
        co_await engine::NextPhysicsStep();
    }
}

// --- solved ---

void GameInterface::OnGameSolved()
{
    // A wave still running is ended first, so two never lift the same tiles.
    _solvedAnimationSequence.Stop();
    _solvedAnimationSequence = Loop().GetSequencer().Start(SolvedAnimation());
    if (confetti && tileHolder) {
        confetti->GetNode().SetLocalPosition(glm::vec3(0.0f, 0.5f, tileHolder->LocalPosition().x));
    }
}

engine::Sequence GameInterface::SolvedAnimation()
{
    // The solving swap may still be moving its tiles. Stop clears the flag too, so this wait also
    // ends when the board is taken down.
    while (_activeTileSwaps) {
        co_await engine::NextFrame();
    }
    // A copy, because the map may change while the sequence is suspended and its iterators would
    // not survive that.
    std::vector<GameTile*> tiles;
    for (const auto& [coordinates, tile] : _gameTileMap) {
        tiles.push_back(tile);
    }
    const std::size_t count = tiles.size();
    if (count == 0) {
        co_return;
    }
    // The board may be taken down and the next one built while this waits.
    const std::uint64_t generation = _boardGeneration;
    auto sameBoard = [this, count, generation] { return _boardGeneration == generation && _gameTileMap.Count() == count; };
    bool finished = false;
    for (;;) {
        const GameInterfaceSettings& s = Settings();
        // Spreads one pass over the set duration: 2 seconds and 20 tiles give 0.1 for each.
        const float step = s.SolvedAnimationDuration / static_cast<float>(count);
        for (std::size_t i = 1; i <= count; ++i) {
            GameTile* tile = tiles[i - 1];
            engine::Node& node = tile->GetNode();
            if (Tile* model = tile->GetTile(); model && model->IsLocked) {
                // Clearing the lock ensures that the offset is taken off once, in the first pass,
                // and not again in each repeat.
                model->IsLocked = false;
                node.SetLocalPosition(node.LocalPosition() - glm::vec3(0.0f, s.LockedTileOffset, 0.0f));
            }
            engine::BlendableMoveLocalBy(node, glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.TileMoveDuration)
                .SetEase(s.TileMoveEaseCurve);
            co_await engine::Seconds(step);
            // Announced halfway through the first pass: with 20 tiles at the 10th, with a single
            // tile at that one. The flag lives outside the endless loop, so repeats stay silent.
            if (!finished && i >= count / 2) {
                finished = true;
                PlaySound(AudioEventIds::PuzzleSolved);
                Finished.Raise();
            }
            // Checked after each wait, before the next tile is touched, since these pointers may
            // by then belong to pooled tiles.
            if (!sameBoard()) {
                co_return;
            }
        }
        // While the tiles are hiding the generation is still the old one, so the hide needs its
        // own check.
        if (confetti && !_teardown.Hiding()) {
            confetti->Play();
        }
        co_await engine::Seconds(s.SolvedAnimationRepeatInterval);
        if (!sameBoard()) {
            co_return;
        }
    }
}

void GameInterface::OnUpdate(float /*deltaTime*/)
{
    // The victory camera may swing, but the view never rolls.
    if (cameraHolder && _solvedAnimationSequence.Running()) {
        glm::vec3 euler = cameraHolder->LocalEulerAngles();
        // Pitch and yaw stay as they are, and nothing is written when there is no roll to remove.
        if (euler.z != 0.0f) {
            euler.z = 0.0f;
            cameraHolder->SetLocalEulerAngles(euler);
        }
    }
}

// --- teardown ---

void GameInterface::Stop(std::function<void()> callback, bool animate)
{
    _teardown.Join(std::move(callback));
    if (_teardown.Hiding()) {
        // The tiles are already leaving: wait with them, or clear them away now.
        if (!animate) {
            Cleanup();
        }
        return;
    }
    const GameInterfaceSettings& s = Settings();
    // The camera is brought home only when the solved wave is running. Its own tweens are killed
    // first, or they would pull against the way back.
    if (_solvedAnimationSequence.Running() && cameraHolder) {
        engine::KillTweensOf(*cameraHolder);
        engine::MoveLocal(*cameraHolder, glm::vec3(0.0f), s.RaiseTime).SetEase(s.RaiseEase);
        // The same pitch as CameraRestPitch. The fit is switched on again only on arrival, and the
        // wave's handle is kept until then because OnUpdate levels the camera only while that
        // sequence runs.
        engine::RotateLocalEuler(*cameraHolder, glm::vec3(55.0f, 0.0f, 0.0f), s.RaiseTime)
            .SetEase(s.RaiseEase)
            .OnComplete([this] {
                if (fitToCamera) {
                    fitToCamera->SetEnabled(true);
                }
                _solvedAnimationSequence.Stop();
                _solvedAnimationSequence = {};
            });
    }
    // A spin left running would fight the rig's way home.
    _rotateSequence.Stop();
    _listenForDragEnd = false;
    if (rotateHolder) {
        engine::KillTweensOf(*rotateHolder);
        engine::MoveLocal(*rotateHolder, glm::vec3(0.0f), s.RaiseTime).SetEase(s.RaiseEase);
        // This quaternion has w first, so it is the identity: the rig returns to no turn at all.
        engine::RotateLocal(*rotateHolder, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), s.RaiseTime).SetEase(s.RaiseEase);
    }

    // The swap callbacks may be dropped as outdated and never clear this, which would leave
    // SolvedAnimation waiting.
    _activeTileSwaps = false;
    DropSelection(true);
    KillHintLoops();
    _firstHintedTile = nullptr;
    _secondHintedTile = nullptr;

    // Nothing waits for these to finish hiding. Cleanup destroys them as soon as the board tiles
    // are gone.
    for (WorldStaticObject* object : _themeObjects) {
        object->Hide(0);
    }
    for (engine::ParticleSystem* particles : _themeParticles) {
        particles->Stop();
    }

    // From here ProcessPress ignores the leaving tiles.
    _fullyShown = false;
    if (_lastTile) {
        _lastTile->UnsubscribeStateChanged(_lastTileToken);
        _lastTile = nullptr;
    }
    if (GameController* controller = GameController::Instance()) {
        controller->StopTimer();
        if (_subscribed) {
            controller->Solved.Unsubscribe(_solvedToken);
            controller->TileSwap.Unsubscribe(_swapToken);
            _subscribed = false;
        }
    }

    if (!animate || _gameTileMap.Count() == 0) {
        Cleanup();
        return;
    }
    GameTile* last = nullptr;
    std::int32_t order = 0;
    for (const auto& [coordinates, tile] : _gameTileMap) {
        tile->ResetInitialPosition();
        tile->Hide(order++);
        last = tile;
    }
    for (const auto& [coordinates, tile] : _decoTileMap) {
        tile->ResetInitialPosition();
        // The surrounding tiles all leave together at order 0, and their end is not waited for.
        tile->Hide(0);
    }
    // Waiting starts once every hide is under way; a last tile that is hidden already (or hid
    // at once) will report nothing more.
    if (last->State() == TransitionState::HideFinish) {
        Cleanup();
    } else {
        _teardown.WaitFor(*last, [this] { Cleanup(); });
    }
}

// Each model goes back to the pool its variant points to. An index past the end of the pools
// passes null in place of a pool.
void GameInterface::ReturnModels(GameTile& tile)
{
    if (tile.Path2Instance()) {
        const auto index = static_cast<std::size_t>(tile.Path2Variant());
        ReturnInstance(index < _tilePathVariantPools.size() ? _tilePathVariantPools[index].get() : nullptr, tile.Path2Instance());
    }
    if (tile.Path3Instance()) {
        const auto index = static_cast<std::size_t>(tile.Path3Variant());
        ReturnInstance(index < _tilePathVariantPools.size() ? _tilePathVariantPools[index].get() : nullptr, tile.Path3Instance());
    }
    for (GameTileDecoration* decoration : tile.Decorations()) {
        // Back to the pool named like the decoration itself.
        ReturnInstance(DecorationPool(decoration->GetNode().Name()), decoration);
    }
    if (tile.TileInstance()) {
        const auto index = static_cast<std::size_t>(tile.GetTileVariant());
        ReturnInstance(index < _tileVariantPools.size() ? _tileVariantPools[index].get() : nullptr, tile.TileInstance());
    }
}

void GameInterface::ReturnToPool(GameTile& tile, ComponentPool<GameTile>& pool)
{
    // Comes after ReturnModels, which still reads the tile's models and variants.
    tile.Clear();
    // Back hidden, so the next board's show starts from the hidden pose.
    if (tile.State() != TransitionState::HideFinish) {
        tile.HideInstant();
    }
    ReturnInstance(&pool, &tile);
}

// Puts everything back in an order that matters: outdated work is cut off, tiles are emptied and
// pooled, the board's own objects are destroyed, and the waiting callbacks run last.
void GameInterface::Cleanup()
{
    std::vector<std::function<void()>> callbacks = _teardown.Finish();
    // Late swap ends, locks and the solved wave see that their board is gone.
    _boardGeneration = NextBoardGeneration();
    if (tileSelector && tileHolder) {
        // The marker may still hang under the picked tile. Left there, it would go into the pool
        // with it.
        tileSelector->GetNode().SetParent(tileHolder, false);
        SetMarker(tileSelector, false);
    }
    for (const auto& [coordinates, tile] : _gameTileMap) {
        ReturnModels(*tile);
        ReturnToPool(*tile, *_gameTilePool);
    }
    for (const auto& [coordinates, tile] : _decoTileMap) {
        ReturnModels(*tile);
        ReturnToPool(*tile, *_decoTilePool);
    }
    // The maps are emptied only after both loops, which walk them.
    _gameTileMap.Clear();
    _decoTileMap.Clear();
    _ringModelTiles.clear();
    _edgeCoordinates.clear();

    engine::Scene& scene = GetScene();
    // Unlike tiles and their models, these objects are not pooled but destroyed with the board.
    for (WorldStaticObject* object : _themeObjects) {
        scene.Destroy(object->GetNode());
    }
    for (engine::Node* agent : _themeAgents) {
        scene.Destroy(*agent);
    }
    for (engine::Node* root : _themeParticleRoots) {
        scene.Destroy(*root);
    }
    _themeParticleRoots.clear();
    _themeObjects.clear();
    _themeAgents.clear();
    // Only the pointers are dropped here; it is the particle roots that are destroyed above.
    _themeParticles.clear();
    _themeObjectMap.Clear();

    for (const auto& callback : callbacks) {
        callback();
    }
}

}  // namespace tuko
