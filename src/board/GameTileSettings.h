#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"

namespace tuko {

namespace engine {
class Material;
}

// Timings, heights and eases of a board tile's own motions. The member defaults are the plain
// ones; Authored() holds the values the shipped board uses.
struct GameTileSettings {
    std::shared_ptr<engine::Material> DefaultMaterial;
    std::shared_ptr<engine::Material> HighlightMaterial;
    float HighlightSpeed = 0.0f;
    float SwapDuration = 0.4f;
    engine::AnimationCurve SwapEase = engine::AnimationCurve::Linear();
    float AscendHeight = 1.0f;
    float AscendDuration = 0.12f;
    engine::AnimationCurve AscendEase = engine::AnimationCurve::Linear();
    float TileTargetYScale = 0.0f;
    float FloatyAmount = 0.0f;
    engine::AnimationCurve FloatyCurve;
    float FloatyDuration = 0.0f;
    float DescendDuration = 0.06f;
    engine::AnimationCurve DescendEase = engine::AnimationCurve::Linear();
    float ShakeDuration = 0.0f;
    glm::vec3 ShakeStrength{0.0f};
    engine::AnimationCurve ShakeEase = engine::AnimationCurve::Linear();
    // A pressed ring tile's "not here": a little dip and back, smaller than a refusal's shake.
    float NudgeDuration = 0.0f;
    float NudgeDepth = 0.0f;
    engine::AnimationCurve NudgeEase = engine::AnimationCurve::Linear();
    // Must be above zero: the bounce's timing is divided by it.
    float ContentPunchHeight = 0.0f;
    float ContentPunchHeightSizeMultiplier = 0.0f;
    float ContentPunchScale = 1.2f;
    float ContentPunchDelay = 0.1f;
    float ContentAscendDuration = 0.1f;
    float ContentDescendDuration = 0.1f;
    engine::AnimationCurve ContentPunchAscendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve ContentPunchDescendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve ContentScaleAscendEase = engine::AnimationCurve::Linear();
    engine::AnimationCurve ContentScaleDescendEase = engine::AnimationCurve::Linear();

    // The tuned values of the shipped game: a quick springy rise, a slow bob, a snappy shake.
    static GameTileSettings Authored();
};

}  // namespace tuko
