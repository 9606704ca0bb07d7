#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Material;
}

// Authoring aid: points a water material's waves in a direction. The shader reads the
// direction as a ready-made vector (cos, sin and the wave's reach along each), so this
// component fills it from the angle and the material's own wave values.
class SetWaterDirection : public engine::Cloneable<SetWaterDirection> {
public:
    float Direction() const { return _direction; }
    const std::shared_ptr<engine::Material>& GetMaterial() const { return _material; }
    const glm::quat& InitialRotation() const { return _initialRotation; }

    void SetDirection(float degrees);
    void SetMaterial(std::shared_ptr<engine::Material> material);

    float _direction = 0.0f;  // degrees
    std::shared_ptr<engine::Material> _material;

protected:
    void OnCreate() override;

private:
    void Apply();

    glm::quat _initialRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace tuko
