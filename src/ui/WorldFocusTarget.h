#pragma once

#include <functional>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "ui/FocusTarget.h"

namespace tuko {

namespace engine {
class Camera;
}

// Makes a thing in the world (a hub's tile) a stop of the keyboard focus: the ring frames it as
// the camera sees it, Enter does what the owner says a tap does. It belongs to the screen the
// owner names, since world things stand under no screen.
class WorldFocusTarget : public engine::Component, public FocusTarget {
public:
    const engine::Camera* camera = nullptr;
    const engine::Node* screenNode = nullptr;
    float radius = 0.5f;         // world units around the node's position
    glm::vec3 offset{0.0f};      // from the node to the point the ring centres on
    std::function<bool()> canFocus;
    std::function<void()> activate;

    const engine::Node& FocusNode() const override { return screenNode ? *screenNode : static_cast<const engine::Node&>(GetNode()); }
    bool CanTakeFocus() const override;
    std::optional<ScreenRect> FocusRect() const override;
    void Activate() override
    {
        if (activate) {
            activate();
        }
    }

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace tuko
