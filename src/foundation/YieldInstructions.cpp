#include "foundation/YieldInstructions.h"

#include "engine/scene/Scene.h"

namespace tuko {

const engine::Wait& YieldInstructions::Cached(float seconds)
{
    auto& slot = _waits[seconds];
    if (!slot) {
        slot = std::make_unique<engine::Wait>(engine::Seconds(seconds));
    }
    return *slot;
}

const engine::Wait& YieldInstructions::CachedWait(float seconds)
{
    if (engine::Scene* scene = engine::Scene::Active()) {
        return scene->Service<YieldInstructions>().Cached(seconds);
    }
    // Tools and tests that run sequences without a scene still get a wait that outlives the call.
    thread_local YieldInstructions sceneless;
    return sceneless.Cached(seconds);
}

// These two hold no state worth resetting: one immutable object each serves every scene.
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
