#include "board/GameInterfaceSettings.h"

namespace tuko {

GameInterfaceSettings GameInterfaceSettings::Authored()
{
    using engine::AnimationCurve;
    GameInterfaceSettings s;
    s.TileLayer = engine::Layers::Mask(engine::LayerId::Tile);
    s.RotateSpeed = 0.25f;
    s.RotateReleaseVelocity = 1.0f;
    s.RotateReleaseDrag = 4.0f;
    s.RecoveryVelocity = 6.0f;
    s.Variant1TilesPercentage = 0.2f;
    s.Variant2TilesPercentage = 0.15f;
    s.Variant3TilesPercentage = 0.1f;
    s.HeightVariation = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.06f, 0.12f, 0.12f}});
    // Each ring further out stands lower, so the island steps down into the sea: a clear step
    // from the playable top to the first ring, and every ring top well above the waves (the sea
    // lies at -0.85 and its waves reach less than 0.1 either way).
    s.HeightFalloff = AnimationCurve::Linear(0.0f, 0.40f, 1.0f, 0.60f);
    s.PondDepth = 1.4f;
    s.SolvedAnimationDuration = 1.4f;
    s.SolvedAnimationRepeatInterval = 1.6f;
    s.PathSolvedAnimationDuration = 0.3f;
    s.PathSolvedAnimationRepeatInterval = 0.06f;
    s.TileMoveAmount = 0.5f;  // the hint's and the solved wave's bump, seen at phone size
    s.TileMoveDuration = 0.32f;
    // Up quickly, down with a small rebound: a bump that returns to rest.
    s.TileMoveEaseCurve = AnimationCurve({{0.0f, 0.0f, 6.0f, 6.0f},
                                           {0.3f, 1.0f, 0.0f, 0.0f},
                                           {0.75f, -0.12f, 0.0f, 0.0f},
                                           {1.0f, 0.0f, 0.0f, 0.0f}});
    s.LockDuration = 0.25f;
    s.LockEase = AnimationCurve::EaseInOut();
    s.RaiseTime = 0.6f;
    s.RaiseEase = AnimationCurve::EaseInOut();
    return s;
}

}  // namespace tuko
