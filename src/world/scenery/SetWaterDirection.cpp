/*
 * Writes an angle to a water material, as degrees and as a ready-made vector, whenever the angle
 * or the material is set.
 */
#include "world/scenery/SetWaterDirection.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/Node.h"

namespace tuko {

void SetWaterDirection::OnCreate() { _initialRotation = GetNode().LocalRotation(); }

void SetWaterDirection::SetDirection(float degrees)
{
    _direction = degrees;
    Apply();
}

void SetWaterDirection::SetMaterial(std::shared_ptr<engine::Material> material)
{
    _material = std::move(material);
    Apply();
}

void SetWaterDirection::Apply()
{
    if (!_material) {
        return;
    }
    namespace ids = engine::ShaderIds;
    _material->SetFloat(ids::Direction, _direction);
    // Read from the material now, so later changes to these three values reach the vector only at
    // the next Apply. At 90 degrees with reach 2 the vector is about (0, 1, 0, 2).
    const float reach = _material->GetFloat(ids::Steepness) * _material->GetFloat(ids::Length) * _material->GetFloat(ids::Scale);
    const float theta = glm::radians(_direction);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    _material->SetVector(ids::DirectionVector, glm::vec4(c, s, reach * c, reach * s));
}

}  // namespace tuko
