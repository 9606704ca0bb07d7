#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Layers.h"

namespace tuko {

class GameTile;

// How the board is laid out, turned, animated and taken down. The member defaults are the plain
// ones; Authored() holds the values the shipped board uses.
struct GameInterfaceSettings {
    GameTile* GameTileTemplate = nullptr;
    // Ring tiles must not be hittable on the tile layers: their model tiles count as selectable.
    GameTile* DecoTileTemplate = nullptr;
    // Hexagon units (outer radius 1) to board units.
    std::int32_t TileSize = 1;
    // Shift of the board's centre, in columns (x) and rows (y).
    glm::vec2 BoardOffset{0.0f};
    engine::LayerMask TileLayer = 0;
    // Where a locked tile rests, relative to the others.
    float LockedTileOffset = -0.08f;
    float RotateSpeed = 1.0f;
    float RotateReleaseVelocity = 1.0f;
    float RotateReleaseDrag = 1.0f;
    // The settling spin stops within this many degrees of a multiple of 30.
    float RecoveryThreshold = 0.1f;
    float RecoveryVelocity = 3.0f;
    // Shares of the tiles (besides end pieces) that get the first, second and third alternative look.
    float Variant1TilesPercentage = 0.0f;
    float Variant2TilesPercentage = 0.0f;
    float Variant3TilesPercentage = 0.0f;
    // Rings of decorative tiles around the board.
    std::int32_t EdgeCount = 2;
    engine::AnimationCurve HeightVariation = engine::AnimationCurve::Linear();
    engine::AnimationCurve HeightFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    // A hidden cell with board tiles all round sinks this far, under the sea, so it reads as a
    // pond in the island rather than a pit; 0 leaves it a ring tile like any other.
    float PondDepth = 0.0f;
    float SolvedAnimationDuration = 0.0f;
    float SolvedAnimationRepeatInterval = 0.0f;
    float PathSolvedAnimationDuration = 0.0f;
    float PathSolvedAnimationRepeatInterval = 0.0f;
    float HintBumpInterval = 0.38f;
    // The bump of hints and the solved wave; its curve starts and ends at 0.
    float TileMoveAmount = 0.5f;
    float TileMoveDuration = 0.1f;
    engine::AnimationCurve TileMoveEaseCurve;
    // The hinted pair's outline: how far above the ground it lies (tile units) and how much
    // wider it grows at the top of each bump.
    float HintOutlineLift = 0.05f;
    float HintOutlineSwell = 0.12f;
    float LockDelay = 0.2f;
    float LockDuration = 0.0f;
    engine::AnimationCurve LockEase = engine::AnimationCurve::Linear();
    // How the camera rig goes home when the board is taken down.
    float RaiseTime = 0.0f;
    engine::AnimationCurve RaiseEase = engine::AnimationCurve::Linear();

    // The tuned values of the shipped game; templates are left for the scene to fill.
    static GameInterfaceSettings Authored();
};

}  // namespace tuko
