/*
 * Keeps a pointing arrow on a moving target. The target is a function that yields a position in
 * output pixels, and it is evaluated again on every update, so the arrow follows objects, cameras
 * and layouts as they change. PointAt starts the following and the looping bounce, and Off ends
 * both. The bounce plays on its own node, so it never fights with the position that Follow writes.
 */
#include "screens/TutorialArrow.h"

#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "ui/SpatialTransitionable.h"

namespace tuko {

TutorialArrow::ScreenTarget TutorialArrow::WorldPoint(const engine::Node& target, const engine::Camera& camera, glm::vec3 offset)
{
    // The node and camera are captured by reference and must outlive the returned function; the
    // offset is copied.
    return [&target, &camera, offset] {
        const glm::vec3 point = camera.WorldToScreenPoint(target.Position() + offset);
        return glm::vec2(point.x, point.y);
    };
}

TutorialArrow::ScreenTarget TutorialArrow::RectPoint(const engine::RectTransform& target, glm::vec2 normalized)
{
    return [&target, normalized]() -> glm::vec2 {
        const engine::Canvas* canvas = target.GetNode().GetInParent<engine::Canvas>();
        if (!canvas) {
            return glm::vec2(0.0f);
        }
        // A normalized value of (0, 0) gives the rect's minimum corner, (0.5, 0.5) its centre and
        // (1, 1) its maximum corner.
        const glm::vec2 local = glm::mix(target.RectMin(), target.RectMax(), normalized);
        const glm::vec4 point = canvas->LocalToOutput(target.GetNode()) * glm::vec4(local, 0.0f, 1.0f);
        return glm::vec2(point.x, point.y);
    };
}

void TutorialArrow::OnCreate()
{
    if (moveEase.Keys().empty()) {
        // There and back in one period, so an endless restart never jumps.
        moveEase = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    }
    if (rotationEase.Keys().empty()) {
        // Swings one way by a quarter of the period and the other way by three quarters, then ends
        // at zero for a smooth restart.
        rotationEase = engine::AnimationCurve({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}});
    }
    if (auto* rect = GetNode().Get<engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
    }
}

void TutorialArrow::PointAt(ScreenTarget target)
{
    _target = std::move(target);
    RequestUpdate(true);
    GetNode().SetLocalEulerAngles({0.0f, 0.0f, flipped ? lean : -lean});
    // Places the arrow at once, so it does not appear at its previous target until the next
    // update.
    Follow();
    if (face) {
        face->Show(0);
    }
    if (!bounce) {
        return;
    }
    // The tweens below are relative, so leftovers of an interrupted bounce would shift the new
    // one. Old tweens are stopped and the pose is zeroed first.
    engine::KillTweensOf(*bounce);
    bounce->SetLocalPosition(glm::vec3(0.0f));
    bounce->SetLocalEulerAngles(glm::vec3(0.0f));
    engine::BlendableMoveLocalBy(*bounce, movement, moveDuration).SetEase(moveEase).SetLoops(-1, engine::LoopType::Restart);
    engine::BlendableTurnLocalBy(*bounce, rotation, moveDuration).SetEase(rotationEase).SetLoops(-1, engine::LoopType::Restart);
}

void TutorialArrow::Off()
{
    // With no target, Follow returns early and the arrow stays where it is while its face hides.
    _target = nullptr;
    RequestUpdate(false);
    if (bounce) {
        engine::KillTweensOf(*bounce);
    }
    if (face) {
        face->Hide(0);
    }
}

std::optional<glm::vec2> TutorialArrow::Target() const
{
    if (!_target) {
        return std::nullopt;
    }
    return _target();
}

void TutorialArrow::OnUpdate(float /*deltaTime*/) { Follow(); }

void TutorialArrow::OnDestroy()
{
    if (bounce) {
        engine::KillTweensOf(*bounce);
    }
}

void TutorialArrow::Follow()
{
    auto* rect = GetNode().Get<engine::RectTransform>();
    if (!_target || !rect) {
        return;
    }
    const engine::Canvas* canvas = GetNode().GetInParent<engine::Canvas>();
    // Converts output pixels to canvas units: at a scale factor of 2, x = 600 becomes 300, and the
    // offset is then added unscaled. Without a usable factor the division is by 1.
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    rect->SetAnchoredPosition(_target() / scale + offset);
}

}  // namespace tuko
