#pragma once

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

// Keeps a character standing in its window: every frame the character is put where the
// window's panel is on screen, in front of the character camera, and sized to fill the panel,
// so it follows the panel's moves and scaling. The character camera draws over the interface.
class CharacterWindow final : public engine::Cloneable<CharacterWindow> {
public:
    engine::RectTransform* panel = nullptr;
    engine::Canvas* canvas = nullptr;
    const engine::Camera* characterCamera = nullptr;
    float depth = 10.0f;          // from the character camera
    float characterHeight = 2.65f;  // of the rig, soles to leaf or horns
    float soleDepth = 0.45f;         // how far the soles reach below the rig's origin
    float fill = 0.9f;             // of the panel's height

    // Places the character now (the frame update calls it too).
    void Follow();

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float /*deltaTime*/) override { Follow(); }
};

}  // namespace tuko
