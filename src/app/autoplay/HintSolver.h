#pragma once

#include <random>

#include "engine/core/Sequencer.h"

namespace tuko {

class BoardStage;
namespace engine {
class FrameLoop;
}

namespace app {

// Solves the board on the stage by following hints, with unhurried, slightly uneven pauses, the
// way a person would; gives up at the deadline (game time) or on an unsolved board without a hint.
engine::Sequence SolveByHints(BoardStage& stage, engine::FrameLoop& loop, double deadline, std::minstd_rand& random);

}  // namespace app
}  // namespace tuko
