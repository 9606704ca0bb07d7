/*
 * Builds the tween from the settings' height, duration and ease; the loop count of -1 repeats it
 * without end.
 */
#include "world/scenery/Bob.h"

#include "world/scenery/BobSettings.h"

namespace tuko {

engine::TweenHandle StartBob(engine::Node& node, const BobSettings& settings)
{
    return engine::BlendableMoveLocalBy(node, glm::vec3(0.0f, settings.bobAmount, 0.0f), settings.loopDuration)
        .SetEase(settings.bobEase)
        .SetLoops(-1);
}

}  // namespace tuko
