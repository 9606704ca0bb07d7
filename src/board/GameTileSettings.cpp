#include "board/GameTileSettings.h"

namespace tuko {
namespace {

using engine::AnimationCurve;
using engine::Keyframe;

constexpr float kTau = 6.2831853f;

}  // namespace

GameTileSettings GameTileSettings::Authored()
{
    GameTileSettings s;
    s._highlightSpeed = 5.0f;
    s._swapDuration = 0.34f;
    s._swapEase = AnimationCurve::EaseInOut();
    s._ascendHeight = 0.55f;
    s._ascendDuration = 0.16f;
    // Overshoots a touch and settles: the tile springs up rather than being lifted.
    s._ascendEase = AnimationCurve({{0.0f, 0.0f, 2.6f, 2.6f}, {0.68f, 1.07f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s._tileTargetYScale = 1.12f;
    s._floatyAmount = 0.06f;
    // One slow sine: up, back, down, back.
    s._floatyCurve = AnimationCurve({{0.0f, 0.0f, kTau, kTau},
                                     {0.25f, 1.0f, 0.0f, 0.0f},
                                     {0.5f, 0.0f, -kTau, -kTau},
                                     {0.75f, -1.0f, 0.0f, 0.0f},
                                     {1.0f, 0.0f, kTau, kTau}});
    s._floatyDuration = 1.8f;
    s._descendTime = 0.12f;
    s._descendEase = AnimationCurve({{0.0f, 0.0f, 0.4f, 0.4f}, {1.0f, 1.0f, 1.8f, 1.8f}});
    s._shakeDuration = 0.34f;
    s._shakeStrength = glm::vec3(0.11f, 0.0f, 0.0f);
    // A damped wobble that ends where it began.
    s._shakeEase = AnimationCurve({{0.0f, 0.0f, 8.0f, 8.0f},
                                   {0.14f, 1.0f, 0.0f, 0.0f},
                                   {0.36f, -0.75f, 0.0f, 0.0f},
                                   {0.58f, 0.45f, 0.0f, 0.0f},
                                   {0.8f, -0.18f, 0.0f, 0.0f},
                                   {1.0f, 0.0f, 0.0f, 0.0f}});
    s._contentPunchHeight = 0.12f;
    s._contentPunchHeightSizeMultiplier = 0.04f;
    s._contentPunchScale = 1.2f;
    s._contentPunchDelay = 0.04f;
    s._contentAscendDuration = 0.09f;
    s._contentDescendDuration = 0.13f;
    s._contentPunchAscendEase = AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s._contentPunchDescendEase = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    s._contentScaleAscendEase = AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s._contentScaleDescendEase = AnimationCurve::EaseInOut();
    return s;
}

}  // namespace tuko
