#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Node;
}

// Keeps a held object between a character's two hands, wherever the animation takes them.
class AveragePosition : public engine::Cloneable<AveragePosition> {
public:
    engine::Node* _leftHand = nullptr;
    engine::Node* _rightHand = nullptr;
    glm::vec3 _positionOffset{0.0f};

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnEnable() override { RequestUpdate(true); }
    void OnDisable() override { RequestUpdate(false); }
    void OnUpdate(float deltaTime) override;
};

}  // namespace tuko
