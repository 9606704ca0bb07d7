/*
 * Turns the camera rig about the board's centre, by hand during a drag and by a coroutine after
 * it. DragBegin opens a drag, and until SpinCamera or GoHome closes it, Drag and DragEnd are
 * obeyed. At most one spin runs, since a new one stops the last.
 */
#include "board/BoardView.h"

#include <cmath>

#include "board/GameInterface.h"
#include "board/GameTilePath.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko {

void BoardView::Rotate(float degrees)
{
    engine::Node* rig = _board.rotateHolder;
    if (!rig) {
        return;
    }
    // The island never turns; the camera rig swings around the board's centre.
    const glm::vec3 pivot = _board.boardCenter ? _board.boardCenter->Position() : glm::vec3(0.0f);
    const glm::quat turn = YawRotation(degrees);
    // Position and rotation get the same turn, so the rig keeps its distance and its view of the
    // pivot. Normalizing stops rounding errors from building up over many small turns.
    rig->SetPosition(pivot + turn * (rig->Position() - pivot));
    rig->SetRotation(glm::normalize(turn * rig->Rotation()));
}

void BoardView::DragBegin()
{
    _spin.Stop();
    _listenForDragEnd = true;
}

void BoardView::Drag(glm::vec2 delta)
{
    if (_listenForDragEnd) {
        Rotate(delta.x * _board.Settings().RotateSpeed);
    }
}

void BoardView::DragEnd(glm::vec2 delta)
{
    if (_listenForDragEnd) {
        SpinCamera(delta.x * _board.Settings().RotateReleaseVelocity, _board.Settings().RotateReleaseDrag);
    }
}

void BoardView::SpinCamera(float velocity, float drag)
{
    _spin.Stop();
    _spin = _board.Loop().GetSequencer().Start(Spin(velocity, drag));
    _listenForDragEnd = false;
}

engine::Sequence BoardView::Spin(float velocity, float drag)
{
    const GameInterfaceSettings& s = _board.Settings();
    engine::FrameLoop& loop = _board.Loop();
    while (std::abs(velocity) > 0.1f) {
        Rotate(velocity * s.RotateSpeed);
        co_await engine::NextPhysicsStep();
        // With a drag of 2 and steps of 0.02 s, each step keeps 96% of the speed.
        velocity *= 1.0f - loop.GetClock().FixedDeltaTime() * drag;
    }
    if (!_board.rotateHolder) {
        co_return;
    }
    // Settle near the closest multiple of 30 degrees, approaching it exponentially.
    float yaw = std::fmod(_board.rotateHolder->LocalEulerAngles().y, 360.0f);
    if (yaw < 0.0f) {
        yaw += 360.0f;
    }
    const float a = std::fmod(yaw, 30.0f);
    // The signed way to the nearest multiple: a yaw of 50 leaves 20 and turns on by 10, a yaw of
    // 40 leaves 10 and turns back by 10.
    float remainder = a >= 15.0f ? 30.0f - a : -a;
    while (std::abs(remainder) > s.RecoveryThreshold) {
        const float step = remainder * s.RecoveryVelocity * loop.GetClock().FixedDeltaTime();
        remainder -= step;
        Rotate(step);
        co_await engine::NextPhysicsStep();
    }
}

void BoardView::GoHome()
{
    _spin.Stop();
    // A finger still down no longer turns the rig until the next DragBegin.
    _listenForDragEnd = false;
    if (engine::Node* rig = _board.rotateHolder) {
        const GameInterfaceSettings& s = _board.Settings();
        engine::KillTweensOf(*rig);
        engine::MoveLocal(*rig, glm::vec3(0.0f), s.RaiseTime).SetEase(s.RaiseEase);
        engine::RotateLocal(*rig, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), s.RaiseTime).SetEase(s.RaiseEase);
    }
}

}  // namespace tuko
