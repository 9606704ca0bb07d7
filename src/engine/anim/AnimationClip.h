#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"

namespace tuko::engine {

// The pose channels a clip can drive on a node. Rotations are Euler angles in degrees,
// applied as the node applies them (z, then x, then y).
enum class TransformProperty : std::uint8_t {
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
};

// A moment in a clip that calls back the components on the animated node.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;          // what the receiver should do, by name
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0.0f;
};

// Keyframed curves on the local pose of named descendants (path "" is the animated node
// itself, "Body/Head" a grandchild) and on float properties of components there (material
// values through AnimatedFloatTarget), with events at given times.
//
//   AnimationClip bob{"Bob"};
//   bob.loop = true;
//   bob.Add("Body", TransformProperty::PositionY, AnimationCurve::EaseInOut(0, 0, 0.5f, 0.2f));
//   bob.AddFloat("Body", "Opacity1", AnimationCurve::Linear());
//   bob.AddEvent(0.25f, "OnAnimationEvent", "Step");
struct AnimationClip {
    struct TransformCurve {
        std::string path;
        TransformProperty property;
        AnimationCurve curve;
    };
    struct FloatCurve {
        std::string path;
        std::string property;
        AnimationCurve curve;
    };

    AnimationClip() = default;
    explicit AnimationClip(std::string clipName) : name(std::move(clipName)) {}

    std::string name;
    bool loop = false;
    // Zero: the end of the last key or event.
    float length = 0.0f;
    std::vector<TransformCurve> transformCurves;
    std::vector<FloatCurve> floatCurves;
    std::vector<AnimationEvent> events;  // kept sorted by time

    AnimationClip& Add(std::string path, TransformProperty property, AnimationCurve curve);
    AnimationClip& AddFloat(std::string path, std::string property, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string function, std::string stringParameter = {}, int intParameter = 0);

    float Length() const;
};

// Components that take animated float values (materials, property blocks) implement this.
class AnimatedFloatTarget {
public:
    virtual ~AnimatedFloatTarget() = default;
    virtual void SetAnimatedFloat(std::string_view property, float value) = 0;
};

// Components on an animated node that hear the clips' events implement this.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace tuko::engine
