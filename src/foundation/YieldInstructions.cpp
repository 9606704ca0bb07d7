#include "foundation/YieldInstructions.h"

namespace tuko {

const engine::Wait& YieldInstructions::CachedWait(float seconds)
{
    auto& slot = _waits[seconds];
    if (!slot) {
        slot = std::make_unique<engine::Wait>(engine::Seconds(seconds));
    }
    return *slot;
}

const engine::Wait& YieldInstructions::EndOfFrameWait()
{
    static const engine::Wait wait = engine::EndOfFrame();
    return wait;
}

const engine::Wait& YieldInstructions::PhysicsStepWait()
{
    static const engine::Wait wait = engine::NextPhysicsStep();
    return wait;
}

}  // namespace tuko
