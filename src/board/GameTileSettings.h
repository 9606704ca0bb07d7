#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"

namespace tuko {

namespace engine {
class Material;
}

// Timings, heights and eases of a board tile's own motions. The constructor holds the plain
// defaults; GameTileSettings::Authored() the values the shipped board uses.
class GameTileSettings {
public:
    std::shared_ptr<engine::Material> _defaultMaterial;
    std::shared_ptr<engine::Material> _highlightMaterial;
    float _highlightSpeed = 0.0f;
    float _swapDuration = 0.4f;
    engine::AnimationCurve _swapEase = engine::AnimationCurve::Linear();
    float _ascendHeight = 1.0f;
    float _ascendDuration = 0.12f;
    engine::AnimationCurve _ascendEase = engine::AnimationCurve::Linear();
    float _tileTargetYScale = 0.0f;
    float _floatyAmount = 0.0f;
    engine::AnimationCurve _floatyCurve;
    float _floatyDuration = 0.0f;
    float _descendTime = 0.06f;
    engine::AnimationCurve _descendEase = engine::AnimationCurve::Linear();
    float _shakeDuration = 0.0f;
    glm::vec3 _shakeStrength{0.0f};
    engine::AnimationCurve _shakeEase = engine::AnimationCurve::Linear();
    // Must be above zero: the bounce's timing is divided by it.
    float _contentPunchHeight = 0.0f;
    float _contentPunchHeightSizeMultiplier = 0.0f;
    float _contentPunchScale = 1.2f;
    float _contentPunchDelay = 0.1f;
    float _contentAscendDuration = 0.1f;
    float _contentDescendDuration = 0.1f;
    engine::AnimationCurve _contentPunchAscendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve _contentPunchDescendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve _contentScaleAscendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve _contentScaleDescendEase = engine::AnimationCurve::Linear();

    const std::shared_ptr<engine::Material>& DefaultMaterial() const { return _defaultMaterial; }
    const std::shared_ptr<engine::Material>& HighlightMaterial() const { return _highlightMaterial; }
    float HighlightSpeed() const { return _highlightSpeed; }
    float SwapDuration() const { return _swapDuration; }
    const engine::AnimationCurve& SwapEase() const { return _swapEase; }
    float AscendHeight() const { return _ascendHeight; }
    float AscendDuration() const { return _ascendDuration; }
    const engine::AnimationCurve& AscendEase() const { return _ascendEase; }
    float TileTargetYScale() const { return _tileTargetYScale; }
    float FloatyAmount() const { return _floatyAmount; }
    const engine::AnimationCurve& FloatyCurve() const { return _floatyCurve; }
    float FloatyDuration() const { return _floatyDuration; }
    float DescendDuration() const { return _descendTime; }
    const engine::AnimationCurve& DescendEase() const { return _descendEase; }
    float ShakeDuration() const { return _shakeDuration; }
    const glm::vec3& ShakeStrength() const { return _shakeStrength; }
    const engine::AnimationCurve& ShakeEase() const { return _shakeEase; }
    float ContentPunchHeight() const { return _contentPunchHeight; }
    float ContentPunchHeightSizeMultiplier() const { return _contentPunchHeightSizeMultiplier; }
    float ContentPunchScale() const { return _contentPunchScale; }
    float ContentPunchDelay() const { return _contentPunchDelay; }
    float ContentAscendDuration() const { return _contentAscendDuration; }
    float ContentDescendDuration() const { return _contentDescendDuration; }
    const engine::AnimationCurve& ContentPunchAscendEase() const { return _contentPunchAscendEase; }
    const engine::AnimationCurve& ContentPunchDescendEase() const { return _contentPunchDescendEase; }
    const engine::AnimationCurve& ContentScaleAscendEase() const { return _contentScaleAscendEase; }
    const engine::AnimationCurve& ContentScaleDescendEase() const { return _contentScaleDescendEase; }

    // The tuned values of the shipped game: a quick springy rise, a slow bob, a snappy shake.
    static GameTileSettings Authored();
};

}  // namespace tuko
