/*
 * Turns a scroller position into a shader offset on the water material. SetValue keeps the raw
 * position and writes it times multiplier; ResetValue starts Glide, which goes through SetValue
 * once a frame. OnCreate looks up the property id those writes need.
 */
#include "world/scenery/OffsetWater.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/WaterSurface.h"

namespace tuko {
namespace {

// The sea's ripple texture runs this many texture units per world unit.
constexpr float kRippleScale = 0.33f;

}  // namespace

void OffsetWater::SetTravel(float travel) { multiplier = travel * kRippleScale; }

void OffsetWater::OnCreate() { _offsetId = engine::PropertyToId("_Offset"); }

void OffsetWater::SetValue(float value)
{
    _value = value;
    ApplyOffset(multiplier * value);
}

void OffsetWater::ApplyOffset(float offset)
{
    if (water && water->GetMaterial()) {
        water->GetMaterial()->SetFloat(_offsetId, offset);
    }
}

void OffsetWater::ResetValue(float target)
{
    _reset.Stop();
    _reset = Loop().GetSequencer().Start(Glide(target));
}

engine::Sequence OffsetWater::Glide(float target)
{
    const float start = _value;
    float t = changeDuration;
    // A changeDuration of zero skips the loop, so nothing divides by it and the target is set at
    // once.
    while (t > 0.0f) {
        SetValue(target + (start - target) * std::clamp(t / changeDuration, 0.0f, 1.0f));
        co_await engine::NextFrame();
        t -= Loop().GetClock().DeltaTime();
    }
    SetValue(target);
}

void OffsetWater::OnDisable()
{
    // Stopped first, or the glide's next step would write over the zero offset.
    _reset.Stop();
    ApplyOffset(0.0f);
}

}  // namespace tuko
