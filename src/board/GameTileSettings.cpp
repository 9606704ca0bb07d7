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
    s.HighlightSpeed = 5.0f;
    s.SwapDuration = 0.34f;
    s.SwapEase = AnimationCurve::EaseInOut();
    s.AscendHeight = 0.55f;
    s.AscendDuration = 0.16f;
    // Overshoots a touch and settles: the tile springs up rather than being lifted.
    s.AscendEase = AnimationCurve({{0.0f, 0.0f, 2.6f, 2.6f}, {0.68f, 1.07f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s.TileTargetYScale = 1.12f;
    s.FloatyAmount = 0.06f;
    // One slow sine: up, back, down, back.
    s.FloatyCurve = AnimationCurve({{0.0f, 0.0f, kTau, kTau},
                                     {0.25f, 1.0f, 0.0f, 0.0f},
                                     {0.5f, 0.0f, -kTau, -kTau},
                                     {0.75f, -1.0f, 0.0f, 0.0f},
                                     {1.0f, 0.0f, kTau, kTau}});
    s.FloatyDuration = 1.8f;
    s.DescendDuration = 0.12f;
    s.DescendEase = AnimationCurve({{0.0f, 0.0f, 0.4f, 0.4f}, {1.0f, 1.0f, 1.8f, 1.8f}});
    s.ShakeDuration = 0.34f;
    // About a tenth of a tile either way: a clear "no" at phone size, not a jolt.
    s.ShakeStrength = glm::vec3(0.3f, 0.0f, 0.0f);
    // A damped wobble that ends where it began.
    s.ShakeEase = AnimationCurve({{0.0f, 0.0f, 8.0f, 8.0f},
                                   {0.14f, 1.0f, 0.0f, 0.0f},
                                   {0.36f, -0.75f, 0.0f, 0.0f},
                                   {0.58f, 0.45f, 0.0f, 0.0f},
                                   {0.8f, -0.18f, 0.0f, 0.0f},
                                   {1.0f, 0.0f, 0.0f, 0.0f}});
    s.NudgeDuration = 0.3f;
    s.NudgeDepth = 0.12f;
    // Down quickly, back with a small bob: the ground gives a little under the finger.
    s.NudgeEase = AnimationCurve({{0.0f, 0.0f, 9.0f, 9.0f},
                                  {0.25f, 1.0f, 0.0f, 0.0f},
                                  {0.65f, -0.15f, 0.0f, 0.0f},
                                  {1.0f, 0.0f, 0.0f, 0.0f}});
    s.ContentPunchHeight = 0.2f;
    s.ContentPunchHeightSizeMultiplier = 0.04f;
    s.ContentPunchScale = 1.2f;
    s.ContentPunchDelay = 0.04f;
    s.ContentAscendDuration = 0.09f;
    s.ContentDescendDuration = 0.13f;
    s.ContentPunchAscendEase = AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s.ContentPunchDescendEase = AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 2.0f}});
    s.ContentScaleAscendEase = AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    s.ContentScaleDescendEase = AnimationCurve::EaseInOut();
    return s;
}

}  // namespace tuko
