#pragma once

#include <vector>

namespace tuko::engine {

// An authored curve: keyframes with a value and in/out tangents, cubic Hermite between keys,
// clamped to the first and last key outside them. Every "curve" field of the settings is one;
// values may overshoot 1 (a bump that rises past its rest value).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // (0, 0) to (1, 1) with slope 1: the identity on 0..1.
    static AnimationCurve Linear(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f, float valueEnd = 1.0f);
    static AnimationCurve Constant(float value, float timeStart = 0.0f, float timeEnd = 1.0f);
    // Smooth start and end (flat tangents).
    static AnimationCurve EaseInOut(float timeStart = 0.0f, float valueStart = 0.0f, float timeEnd = 1.0f, float valueEnd = 1.0f);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool Empty() const { return _keys.empty(); }
    void AddKey(Keyframe key);
    // Time of the last key minus the first; 0 for fewer than two keys.
    float Duration() const;

private:
    std::vector<Keyframe> _keys;  // sorted by time
};

}  // namespace tuko::engine
