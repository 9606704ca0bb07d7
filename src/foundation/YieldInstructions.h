#pragma once

#include <map>
#include <memory>

#include "engine/core/Sequencer.h"

namespace tuko {

// Shared wait objects, so repeated waits of one duration create nothing new. The cache is a
// service of the active scene; outside any scene a wait is kept for the thread instead.
class YieldInstructions {
public:
    static const engine::Wait& CachedWait(float seconds);
    static const engine::Wait& EndOfFrameWait();
    static const engine::Wait& PhysicsStepWait();

private:
    const engine::Wait& Cached(float seconds);

    std::map<float, std::unique_ptr<engine::Wait>> _waits;
};

}  // namespace tuko
