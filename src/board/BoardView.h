#pragma once

#include <glm/glm.hpp>

#include "engine/core/Sequencer.h"

namespace tuko {

class GameInterface;

// The turning view: a drag swings the camera rig around the board's centre, a released drag
// keeps it spinning, slowing down and settling near a multiple of 30 degrees. The island itself
// never turns.
class BoardView {
public:
    explicit BoardView(GameInterface& board) : _board(board) {}

    void DragBegin();
    void Drag(glm::vec2 delta);
    void DragEnd(glm::vec2 delta);
    void SpinCamera(float velocity, float drag);
    bool IsSpinning() const { return _spin.Running(); }
    // The rig goes back to its rest pose; a spin left running would fight it.
    void GoHome();
    void Stop() { _spin.Stop(); }

private:
    void Rotate(float degrees);
    engine::Sequence Spin(float velocity, float drag);

    GameInterface& _board;
    engine::SequenceHandle _spin;
    bool _listenForDragEnd = false;
};

}  // namespace tuko
