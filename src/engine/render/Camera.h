#pragma once

#include <glm/glm.hpp>

#include "engine/render/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"

namespace tuko::engine {

// Normalized rectangle of the screen (0..1, origin bottom-left).
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

enum class CameraClear : std::uint8_t { Sky, Color, DepthOnly, Nothing };

// A perspective camera placed by its node (looking along the node's +z, up its +y). Screen
// points are pixels from the bottom-left corner; viewport points are 0..1 over the camera's
// viewport; the z of both is the depth along the camera's forward axis.
class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ViewportRect viewport;
    LayerMask cullingMask = Layers::Everything;
    float depth = 0.0f;  // cameras draw in ascending depth
    CameraClear clear = CameraClear::Sky;
    glm::vec4 backgroundColor{0.5f, 0.7f, 0.9f, 1.0f};
    // Colour grading, blur and the sky belong to cameras that draw the world.
    bool postProcessing = true;

    // Pixel size of the screen the camera draws to: the scene's render settings by default.
    glm::ivec2 ScreenSize() const;
    glm::vec4 PixelRect() const;  // x, y, width, height in pixels
    float Aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screenPoint) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewportPoint) const;
    // Rays start on the near plane.
    Ray ViewportPointToRay(const glm::vec2& viewportPoint) const;
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;

    // For cameras outside a scene's render settings (tests, render targets).
    void SetScreenSizeOverride(glm::ivec2 size) { _screenOverride = size; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::ivec2 _screenOverride{0};
};

}  // namespace tuko::engine
