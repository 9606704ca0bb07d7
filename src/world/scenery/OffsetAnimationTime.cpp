/*
 * Sets all states of a clip player to one fraction of their length, using the first player found
 * under the node if none was assigned.
 */
#include "world/scenery/OffsetAnimationTime.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Node.h"
#include "world/scenery/SceneryRandom.h"

namespace tuko {

void OffsetAnimationTime::OnCreate()
{
    if (!_animation) {
        _animation = GetNode().GetInChildren<engine::ClipPlayer>(true);
    }
}

void OffsetAnimationTime::Restart()
{
    if (!_animation) {
        return;
    }
    // Drawn once per restart, so the states share it: 0.25 puts a 2 s state at 0.5 s.
    const float fraction = _random ? static_cast<float>(SceneryRandom().NextDouble()) : _offset;
    for (std::size_t i = 0; i < _animation->StateCount(); ++i) {
        _animation->SetStateNormalizedTime(i, fraction);
    }
}

}  // namespace tuko
