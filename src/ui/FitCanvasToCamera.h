#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Camera;
class IPlatform;
class Node;
class RectTransform;
}  // namespace engine

// Fits the world and the interface to what the world camera sees: the ground canvases take
// the visible ground area inside the safe area, the overlay canvas's anchors follow the safe
// area, and the world root is scaled so the island fills the view. Screens switch it off while
// they fly the camera.
class FitCanvasToCamera : public engine::Component {
public:
    // Safe-area insets in whole pixels.
    struct Offset {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
        bool operator==(const Offset&) const = default;
    };

    engine::Camera* worldCamera = nullptr;           // its parent node is the camera rig
    engine::RectTransform* worldCanvas = nullptr;    // lies on the ground plane
    engine::RectTransform* characterCanvas = nullptr;  // kept identical to the world canvas
    engine::RectTransform* overlayCanvas = nullptr;  // screen-space root, kept in the safe area
    engine::Node* world = nullptr;                   // scaled to fit
    // Screen size and safe area; without one the camera's screen size and no insets.
    engine::IPlatform* platform = nullptr;

    float ScaleOffset = 0.0f;  // extra relative scale (set per level)

    const Offset& UIOffset() const { return _offset; }
    float LastScale() const { return _lastScale; }

    // One fitting pass (the frame update runs it).
    void Fit();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate(float deltaTime) override;

private:
    glm::ivec2 ScreenSize() const;
    void UpdateOffset();
    bool CheckReferences();

    Offset _offset;
    float _lastScale = 0.0f;
    bool _started = false;
};

}  // namespace tuko
