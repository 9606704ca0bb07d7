#pragma once

#include <glm/vec3.hpp>

namespace tuko {

// A curve over t, usually 0..1. Agents and path meshes only need a point and a heading.
class ISpline {
public:
    virtual ~ISpline() = default;
    virtual glm::vec3 Evaluate(float t) const = 0;
    virtual glm::vec3 EvaluateDerivative(float t) const = 0;
};

}  // namespace tuko
