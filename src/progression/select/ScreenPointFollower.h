#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Camera;
class Node;
}  // namespace engine

// Keeps an interface rectangle over a point of the world as the view pans: a tile's caption.
class ScreenPointFollower : public engine::Component {
public:
    ScreenPointFollower(const engine::Node& target, const engine::Camera& camera, glm::vec3 offset)
        : _target(target), _camera(camera), _offset(offset)
    {
    }

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;

private:
    const engine::Node& _target;
    const engine::Camera& _camera;
    glm::vec3 _offset;
};

}  // namespace tuko
