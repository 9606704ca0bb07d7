#pragma once

#include <functional>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class Camera;
class Node;
class RectTransform;
}  // namespace engine
class SpatialTransitionable;

// One of the lesson's two pointers, drawn on the tutorial's overlay: it pops in over its
// target, bounces towards it along its own axis and wobbles, and follows the target while the
// camera moves. The plain arrow leans in from the upper right, the flipped one from the upper
// left, so two arrows on neighbouring tiles never cover each other (and the flipped one reaches
// a button in the lower right corner from inside the screen).
//
// Node layout: this node stands on the target (it turns the arrow); its child "Bounce" carries
// the endless bounce and wobble; the face, with its pop, hangs under that with its tip at the
// node's origin.
class TutorialArrow : public engine::Component {
public:
    // Where the target stands now, in screen pixels (origin bottom-left).
    using ScreenTarget = std::function<glm::vec2()>;

    // A point of the world as the camera sees it.
    static ScreenTarget WorldPoint(const engine::Node& target, const engine::Camera& camera, glm::vec3 offset = glm::vec3(0.0f));
    // A point of an interface rectangle, (0, 0) its lower left and (1, 1) its upper right.
    static ScreenTarget RectPoint(const engine::RectTransform& target, glm::vec2 normalized = glm::vec2(0.5f));

    // --- editor references ---
    engine::Node* bounce = nullptr;
    SpatialTransitionable* face = nullptr;

    // --- tuning ---
    bool flipped = false;
    // Canvas units from the target to the arrow's tip.
    glm::vec2 offset{0.0f, 12.0f};
    // How far the arrow leans from upright; the flipped arrow leans the other way.
    float lean = 28.0f;
    // One bounce along the arrow's axis (canvas units, towards the tail) and one wobble
    // (degrees), each there and back in one period.
    glm::vec3 movement{0.0f, 22.0f, 0.0f};
    glm::vec3 rotation{0.0f, 0.0f, 8.0f};
    float moveDuration = 0.9f;
    engine::AnimationCurve moveEase;
    engine::AnimationCurve rotationEase;

    // Shows the arrow over the target and starts it moving.
    void PointAt(ScreenTarget target);
    // Stops its moves where they are and hides it.
    void Off();

    bool IsOn() const { return static_cast<bool>(_target); }
    // The screen point the arrow points at now; none while it is off.
    std::optional<glm::vec2> Target() const;

protected:
    void OnCreate() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    void Follow();

    ScreenTarget _target;
};

}  // namespace tuko
