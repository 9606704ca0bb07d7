#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace tuko::engine {

// The sun: shines along its node's forward axis. Only the first enabled one is used.
class DirectionalLight : public Cloneable<DirectionalLight> {
public:
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.65f;  // 1 = black shadows; gentle by default

    glm::vec3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tuko::engine
