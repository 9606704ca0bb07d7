/*
 * Tiles move and scale together, each part with its own duration and curve, and both parts take
 * longer to show than to hide.
 */
#include "board/BoardStageSettings.h"

namespace tuko {

SpatialTransitionableSettings BoardStageSettings::AuthoredTileShow()
{
    using engine::AnimationCurve;
    SpatialTransitionableSettings show;
    show.SetOrderDelay(0.035f);
    show.movementEnabled = true;
    show.movement = glm::vec3(0.0f, -1.4f, 0.0f);
    show.movementShowDuration = 0.5f;
    // The middle key stands at 1.06 after 0.72 of the time, so in 0.5 s the tile overshoots by 6%
    // at about 0.36 s, then settles.
    show.movementShowEase = AnimationCurve({{0.0f, 0.0f, 2.8f, 2.8f}, {0.72f, 1.06f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    show.movementHideDuration = 0.35f;
    show.movementHideEase = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    show.scaleEnabled = true;
    show.scale = glm::vec3(0.35f);
    show.scaleShowDuration = 0.4f;
    show.scaleShowEase = AnimationCurve({{0.0f, 0.0f, 2.4f, 2.4f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    show.scaleHideDuration = 0.35f;
    show.scaleHideEase = AnimationCurve::EaseInOut();
    return show;
}

}  // namespace tuko
