#include "board/GameInterfaceSettings.h"

namespace tuko {

GameInterfaceSettings GameInterfaceSettings::Authored()
{
    using engine::AnimationCurve;
    GameInterfaceSettings s;
    s._tileLayer = engine::Layers::Mask(engine::LayerId::Tile);
    s._rotateSpeed = 0.25f;
    s._rotateReleaseVelocity = 1.0f;
    s._rotateReleaseDrag = 4.0f;
    s._recoveryVelocity = 6.0f;
    s._variant1TilesPercentage = 0.2f;
    s._variant2TilesPercentage = 0.15f;
    s._variant3TilesPercentage = 0.1f;
    s._heightVariation = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.14f, 0.28f, 0.28f}});
    // Each ring further out stands lower, so the island slopes into the sea.
    s._heightFalloff = AnimationCurve::Linear(0.0f, 0.26f, 1.0f, 0.5f);
    s._solvedAnimationDuration = 1.4f;
    s._solvedAnimationRepeatInterval = 1.6f;
    s._pathSolvedAnimationDuration = 0.3f;
    s._pathSolvedAnimationRepeatInterval = 0.06f;
    s._tileMoveAmount = 0.32f;
    s._tileMoveDuration = 0.32f;
    // Up quickly, down with a small rebound: a bump that returns to rest.
    s._tileMoveEaseCurve = AnimationCurve({{0.0f, 0.0f, 6.0f, 6.0f},
                                           {0.3f, 1.0f, 0.0f, 0.0f},
                                           {0.75f, -0.12f, 0.0f, 0.0f},
                                           {1.0f, 0.0f, 0.0f, 0.0f}});
    s._lockDuration = 0.25f;
    s._lockEase = AnimationCurve::EaseInOut();
    s._raiseTime = 0.6f;
    s._raiseEase = AnimationCurve::EaseInOut();
    return s;
}

}  // namespace tuko
