#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Layers.h"

namespace tuko {

class GameTile;

// How the board is laid out, turned, animated and taken down. The constructor holds the plain
// defaults; Authored() the values the shipped board uses.
class GameInterfaceSettings {
public:
    GameTile* _tileTemplate = nullptr;
    // Ring tiles must not be hittable on the tile layers: their model tiles count as selectable.
    GameTile* _decoTileTemplate = nullptr;
    std::int32_t _tileSize = 1;
    glm::vec2 _boardOffset{0.0f};
    engine::LayerMask _tileLayer = 0;
    float _lockedTileOffset = -0.08f;
    float _rotateSpeed = 1.0f;
    float _rotateReleaseVelocity = 1.0f;
    float _rotateReleaseDrag = 1.0f;
    float _recoveryThreshold = 0.1f;
    float _recoveryVelocity = 3.0f;
    float _variant1TilesPercentage = 0.0f;
    float _variant2TilesPercentage = 0.0f;
    float _variant3TilesPercentage = 0.0f;
    std::int32_t _edgeCount = 2;
    engine::AnimationCurve _heightVariation = engine::AnimationCurve::Linear();
    engine::AnimationCurve _heightFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    float _solvedAnimationDuration = 0.0f;
    float _solvedAnimationRepeatInterval = 0.0f;
    float _pathSolvedAnimationDuration = 0.0f;
    float _pathSolvedAnimationRepeatInterval = 0.0f;
    float _hintBumpInterval = 0.38f;
    float _tileMoveAmount = 0.5f;
    float _tileMoveDuration = 0.1f;
    engine::AnimationCurve _tileMoveEaseCurve;
    float _lockDelay = 0.2f;
    float _lockDuration = 0.0f;
    engine::AnimationCurve _lockEase = engine::AnimationCurve::Linear();
    float _raiseTime = 0.0f;
    engine::AnimationCurve _raiseEase = engine::AnimationCurve::Linear();

    GameTile* GameTileTemplate() const { return _tileTemplate; }
    GameTile* DecoTileTemplate() const { return _decoTileTemplate; }
    std::int32_t TileSize() const { return _tileSize; }
    const glm::vec2& BoardOffset() const { return _boardOffset; }
    engine::LayerMask TileLayer() const { return _tileLayer; }
    float LockedTileOffset() const { return _lockedTileOffset; }
    float RotateSpeed() const { return _rotateSpeed; }
    float RotateReleaseVelocity() const { return _rotateReleaseVelocity; }
    float RotateReleaseDrag() const { return _rotateReleaseDrag; }
    float RecoveryThreshold() const { return _recoveryThreshold; }
    float RecoveryVelocity() const { return _recoveryVelocity; }
    float Variant1TilesPercentage() const { return _variant1TilesPercentage; }
    float Variant2TilesPercentage() const { return _variant2TilesPercentage; }
    float Variant3TilesPercentage() const { return _variant3TilesPercentage; }
    std::int32_t EdgeCount() const { return _edgeCount; }
    const engine::AnimationCurve& HeightVariation() const { return _heightVariation; }
    const engine::AnimationCurve& HeightFalloff() const { return _heightFalloff; }
    float SolvedAnimationDuration() const { return _solvedAnimationDuration; }
    float SolvedAnimationRepeatInterval() const { return _solvedAnimationRepeatInterval; }
    float PathSolvedAnimationDuration() const { return _pathSolvedAnimationDuration; }
    float PathSolvedAnimationRepeatInterval() const { return _pathSolvedAnimationRepeatInterval; }
    float HintBumpInterval() const { return _hintBumpInterval; }
    float TileMoveAmount() const { return _tileMoveAmount; }
    float TileMoveDuration() const { return _tileMoveDuration; }
    const engine::AnimationCurve& TileMoveEaseCurve() const { return _tileMoveEaseCurve; }
    float LockDelay() const { return _lockDelay; }
    float LockDuration() const { return _lockDuration; }
    const engine::AnimationCurve& LockEase() const { return _lockEase; }
    float RaiseTime() const { return _raiseTime; }
    const engine::AnimationCurve& RaiseEase() const { return _raiseEase; }

    // The tuned values of the shipped game; templates are left for the scene to fill.
    static GameInterfaceSettings Authored();
};

}  // namespace tuko
