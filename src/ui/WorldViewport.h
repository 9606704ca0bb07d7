#pragma once

#include <functional>
#include <optional>

#include <glm/vec3.hpp>

namespace tuko {

namespace engine {
class Scene;
}

// Where the world camera sees a world point, horizontally: 0 at the left edge of the view, 1 at
// the right. One per scene (scene.Service<WorldViewport>()). Without a projector of its own it
// asks the frame loop's world camera; with no camera at all every point counts as visible.
class WorldViewport {
public:
    using Projector = std::function<std::optional<float>(const glm::vec3& worldPoint)>;

    WorldViewport() = default;

    // Tests and special scenes set their own projection; an empty projector restores the camera.
    void SetProjector(Projector projector) { _projector = std::move(projector); }

    // Empty when nothing can project (no world camera yet).
    std::optional<float> ViewportX(const glm::vec3& worldPoint) const;

    // Near enough to the view to be worth animating: -0.2 < x < 1.2, both strict.
    bool IsNearView(const glm::vec3& worldPoint) const;

private:
    Projector _projector;
};

}  // namespace tuko
