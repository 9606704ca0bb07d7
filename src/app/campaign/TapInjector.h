#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Sequencer.h"
#include "engine/platform/PointerEvent.h"

namespace tuko {

class UIButton;
namespace engine {
class Camera;
class IPlatform;
class Node;
struct Display;
}  // namespace engine

namespace app {

// A finger on the screen: taps and drags queued on the platform and delivered by its next event
// pump, along the same path a real touch takes. Also where things are on that screen: an
// interface element through its canvas, a point of the world through the camera.
class TapInjector {
public:
    using Finger = std::function<void(engine::PointerAction, glm::vec2 screenPoint)>;

    TapInjector(Finger finger, const engine::IPlatform& platform) : _finger(std::move(finger)), _platform(platform) {}
    // The finger of the display's platform: the window's touch queue, or the headless one's.
    static Finger FingerOf(engine::Display& display);

    void Tap(glm::vec2 point);
    // Presses at `from`, moves to `to` over about `seconds` (a move a frame), rests a moment so nothing
    // glides on, and lifts.
    engine::Sequence Drag(glm::vec2 from, glm::vec2 to, float seconds);

    glm::vec2 Centre() const;
    // Inside the screen by at least `margin` pixels on every side.
    bool OnScreen(glm::vec2 point, float margin) const;

    // The middle of an interface element's rectangle; none off a canvas.
    static std::optional<glm::vec2> PointOf(const engine::Node& element);
    static std::optional<glm::vec2> PointOf(const UIButton& button);
    // A world point through the camera; none behind it.
    static std::optional<glm::vec2> PointOf(const engine::Camera& camera, glm::vec3 world);

private:
    Finger _finger;
    const engine::IPlatform& _platform;
};

}  // namespace app
}  // namespace tuko
