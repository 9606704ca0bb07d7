/*
 * Turns a camera's node pose and lens fields into matrices, and converts points between the world,
 * the viewport and screen pixels. Whatever needs pixels goes through ScreenSize and PixelRect, so
 * the aspect, the point conversions and the GL viewport agree. World to screen passes through
 * viewport space, and a screen ray takes the same path backwards. Nothing is cached: a changed
 * node or field counts from the next call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

void Camera::OnEnable() { GetScene().Service<RenderRegistry>().cameras.Add(this); }
void Camera::OnDisable() { GetScene().Service<RenderRegistry>().cameras.Remove(this); }

glm::ivec2 Camera::ScreenSize() const
{
    if (_screenOverride.x > 0 && _screenOverride.y > 0) {
        return _screenOverride;
    }
    return glm::max(GetScene().Service<RenderSettings>().screenSize, glm::ivec2(1));
}

glm::vec4 Camera::PixelRect() const
{
    const glm::vec2 s(ScreenSize());
    // Width and height stay at least one pixel because Aspect and ScreenToViewportPoint divide by
    // them. On an 800x600 screen, x = 0.5 and width = 0.5 give 400 and 400.
    return {viewport.x * s.x, viewport.y * s.y, std::max(viewport.width * s.x, 1.0f), std::max(viewport.height * s.y, 1.0f)};
}

float Camera::Aspect() const
{
    const glm::vec4 r = PixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::ViewMatrix() const
{
    // The node's pose without its scale: a scaled rig must not squash the picture.
    const Node& node = GetNode();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), node.Position()) * glm::mat4_cast(node.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const
{
    // Left-handed with depth -1..1: it fits a view along +z and the planes Frustum::FromMatrix
    // extracts.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClip, farClip);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // In the camera's own plane w is 0, so a tiny value takes its place. Behind the camera w is
    // negative and x, y come out mirrored: check the sign of z before using them.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const
{
    const glm::vec4 r = PixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const
{
    const glm::vec4 r = PixelRect();
    return {(s.x - r.x) / r.z, (s.y - r.y) / r.w, s.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& v) const
{
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float z = v.z;
    // Undoes the projection by hand: at depth z half the view's height is tanHalf * z. At 90
    // degrees, v.y = 1 and z = 10 give y = 10.
    const glm::vec3 view((v.x * 2.0f - 1.0f) * tanHalf * Aspect() * z, (v.y * 2.0f - 1.0f) * tanHalf * z, z);
    const Node& node = GetNode();
    return node.Position() + node.Rotation() * view;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& s) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const glm::vec2& v) const
{
    const glm::vec3 nearPoint = ViewportToWorldPoint({v, nearClip});
    // One unit deeper on the same line through the eye, so the difference is the ray's direction
    // whatever farClip is.
    const glm::vec3 farPoint = ViewportToWorldPoint({v, nearClip + 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& s) const
{
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({s, 0.0f})));
}

}  // namespace tuko::engine
