/*
 * Builds a clip through chainable calls that append curves and insert events in time order, and
 * works out how long it lasts.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace tuko::engine {

AnimationClip& AnimationClip::Add(std::string path, TransformProperty property, AnimationCurve curve)
{
    transformCurves.push_back({std::move(path), property, std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddFloat(std::string path, std::string property, AnimationCurve curve)
{
    floatCurves.push_back({std::move(path), std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function, std::string stringParameter, int intParameter)
{
    AnimationEvent event{time, std::move(function), std::move(stringParameter), intParameter, 0.0f};
    // The upper bound puts an event behind those already at the same time: adding 0.5 to 0.2, 0.5,
    // 0.9 gives index 2, so ties keep the order they were added in.
    const auto at = std::upper_bound(events.begin(), events.end(), time, [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
    return *this;
}

// A positive set length wins even when keys lie beyond it. Otherwise the latest key or event
// decides, and an empty clip gives 0.
float AnimationClip::Length() const
{
    if (length > 0.0f) {
        return length;
    }
    float end = 0.0f;
    const auto lastKey = [](const AnimationCurve& curve) { return curve.Empty() ? 0.0f : curve.Keys().back().time; };
    for (const auto& c : transformCurves) {
        end = std::max(end, lastKey(c.curve));
    }
    for (const auto& c : floatCurves) {
        end = std::max(end, lastKey(c.curve));
    }
    for (const auto& e : events) {
        end = std::max(end, e.time);
    }
    return end;
}

}  // namespace tuko::engine
