/*
 * Registers a world node with the scene's KeyboardFocus for its lifetime and projects a sphere
 * around it to the screen square that the ring frames.
 */
#include "ui/WorldFocusTarget.h"

#include <glm/glm.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/KeyboardFocus.h"

namespace tuko {

void WorldFocusTarget::OnCreate() { GetScene().Service<KeyboardFocus>().Register(*this); }

void WorldFocusTarget::OnDestroy()
{
    if (auto* focus = GetScene().FindService<KeyboardFocus>()) {
        focus->Unregister(*this);
    }
}

bool WorldFocusTarget::CanTakeFocus() const
{
    return camera && GetNode().ActiveInHierarchy() && (!canFocus || canFocus());
}

// Needs a camera, which CanTakeFocus checks, so that must be asked first.
std::optional<ScreenRect> WorldFocusTarget::FocusRect() const
{
    const glm::vec3 centre = GetNode().Position() + offset;
    const glm::vec3 screen = camera->WorldToScreenPoint(centre);
    const glm::vec2 size(camera->ScreenSize());
    if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > size.x || screen.y > size.y) {
        return std::nullopt;  // behind the camera or off the screen
    }
    // The radius as the camera sees it at that distance.
    const glm::vec3 side = camera->GetNode().Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // A point one radius to the camera's right is projected too: a centre at x 400 and a side at
    // 430 give half 30, a square 60 wide.
    const float half = glm::distance(glm::vec2(camera->WorldToScreenPoint(centre + side * radius)), glm::vec2(screen));
    return ScreenRect{glm::vec2(screen) - glm::vec2(half), glm::vec2(screen) + glm::vec2(half)};
}

}  // namespace tuko
