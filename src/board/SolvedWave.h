#pragma once

#include "engine/core/Sequencer.h"

namespace tuko {

class GameInterface;
struct StandingBoard;

// The solved board's celebration: a bump runs through every tile, again and again, with
// confetti after each wave; halfway through the first, the board says it has finished.
class SolvedWave {
public:
    SolvedWave(GameInterface& board, StandingBoard& standing) : _board(board), _standing(standing) {}

    void Start();
    bool Running() const { return _wave.Running(); }
    // The victory camera may swing, but the view never rolls.
    void KeepCameraLevel();
    // Puts the camera back to its rest pose; the wave stops once it is there.
    void EndWithCameraHome();
    void Stop() { _wave.Stop(); }

private:
    engine::Sequence Wave();

    GameInterface& _board;
    StandingBoard& _standing;
    engine::SequenceHandle _wave;
};

}  // namespace tuko
