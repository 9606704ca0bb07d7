/*
 * Runs the solved board's repeating bump as a sequence and steers the camera while it lasts. Start
 * replaces a wave already under way; Wave waits for a running swap, then walks a copied list of
 * tiles and repeats until the board changes or the handle is stopped. The two camera methods do
 * nothing unless the wave is running, so its handle also serves as their flag.
 */
#include "board/SolvedWave.h"

#include <vector>

#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/StandingBoard.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "puzzle/Tile.h"
#include "services/AudioEventIds.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {

void SolvedWave::Start()
{
    _wave.Stop();
    _wave = _board.Loop().GetSequencer().Start(Wave());
    if (_board.confetti && _board.tileHolder) {
        _board.confetti->GetNode().SetLocalPosition(glm::vec3(0.0f, 0.5f, _board.tileHolder->LocalPosition().x));
    }
}

engine::Sequence SolvedWave::Wave()
{
    while (_standing.swapping) {
        co_await engine::NextFrame();
    }
    std::vector<GameTile*> tiles;
    for (const auto& [coordinates, tile] : _standing.tiles) {
        tiles.push_back(tile);
    }
    const std::size_t count = tiles.size();
    if (count == 0) {
        co_return;
    }
    // The board may be taken down and the next one built while this waits.
    const std::uint64_t generation = _standing.generation;
    // Asked after each timed wait below, before another copied tile pointer is used: the pointers
    // may outlive their tiles.
    auto sameBoard = [this, count, generation] { return _standing.generation == generation && _standing.tiles.Count() == count; };
    bool finished = false;
    for (;;) {
        const GameInterfaceSettings& s = _board.Settings();
        // The wave's length doesn't grow with the board: 2 seconds over 20 tiles would give a step
        // of 0.1 seconds.
        const float step = s.SolvedAnimationDuration / static_cast<float>(count);
        for (std::size_t i = 1; i <= count; ++i) {
            GameTile* tile = tiles[i - 1];
            engine::Node& node = tile->GetNode();
            if (Tile* model = tile->GetTile(); model && model->IsLocked) {
                model->IsLocked = false;
                // With the flag cleared above, later waves don't take the offset off again.
                node.SetLocalPosition(node.LocalPosition() - glm::vec3(0.0f, s.LockedTileOffset, 0.0f));
            }
            engine::BlendableMoveLocalBy(node, glm::vec3(0.0f, s.TileMoveAmount, 0.0f), s.TileMoveDuration).SetEase(s.TileMoveEaseCurve);
            co_await engine::Seconds(step);
            // The halving rounds down: with 7 tiles this fires after the third, with 1 after the
            // first. The flag lives outside the repeat loop, so later waves don't raise Finished
            // again.
            if (!finished && i >= count / 2) {
                finished = true;
                _board.PlaySound(AudioEventIds::PuzzleSolved);
                _board.Finished.Raise();
            }
            if (!sameBoard()) {
                co_return;
            }
        }
        if (_board.confetti && !_board.IsTearingDown()) {
            _board.confetti->Play();
        }
        co_await engine::Seconds(s.SolvedAnimationRepeatInterval);
        if (!sameBoard()) {
            co_return;
        }
    }
}

void SolvedWave::KeepCameraLevel()
{
    engine::Node* camera = _board.cameraHolder;
    if (camera && _wave.Running()) {
        glm::vec3 euler = camera->LocalEulerAngles();
        if (euler.z != 0.0f) {
            euler.z = 0.0f;
            camera->SetLocalEulerAngles(euler);
        }
    }
}

void SolvedWave::EndWithCameraHome()
{
    engine::Node* camera = _board.cameraHolder;
    if (!_wave.Running() || !camera) {
        return;
    }
    const GameInterfaceSettings& s = _board.Settings();
    // A camera motion still under way would pull against the two tweens home. Both last RaiseTime,
    // so the turn's completion stands for the move's as well.
    engine::KillTweensOf(*camera);
    engine::MoveLocal(*camera, glm::vec3(0.0f), s.RaiseTime).SetEase(s.RaiseEase);
    engine::RotateLocalEuler(*camera, glm::vec3(GameInterface::CameraRestPitch, 0.0f, 0.0f), s.RaiseTime)
        .SetEase(s.RaiseEase)
        .OnComplete([this] {
            if (_board.fitToCamera) {
                _board.fitToCamera->SetEnabled(true);
            }
            _wave.Stop();
            _wave = {};
        });
}

}  // namespace tuko
