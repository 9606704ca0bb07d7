/*
 * Fits the world canvases to the patch of ground the camera sees, less the safe area insets, and
 * anchors the overlay canvas by the same insets as fractions of the screen. Each update refreshes
 * _offset first, and Fit then combines it with the screen size and the camera rig's pose. The
 * camera, the world canvas and the overlay canvas must be set by the time the component starts;
 * the platform, the character canvas and the world node may be absent.
 */
#include "ui/FitCanvasToCamera.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/platform/IPlatform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace tuko {
namespace {

// Below this squared distance two poses count as the same and nothing is written.
constexpr float kSameSquared = 9.9999994e-11f;

bool Differs(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = a - b;
    // Both sides are squared, so a difference of about 0.00001 is the smallest that counts.
    return glm::dot(d, d) >= kSameSquared;
}

bool Differs(const glm::vec2& a, const glm::vec2& b)
{
    const glm::vec2 d = a - b;
    return glm::dot(d, d) >= kSameSquared;
}

// Where the viewport corner's ray meets the ground, found as Unity-style cameras do it: the
// distance along the ray, used as a depth.
glm::vec3 GroundCorner(const engine::Camera& camera, const glm::vec2& corner)
{
    const engine::Ray ray = camera.ViewportPointToRay(corner);
    const float denom = ray.direction.y;
    // The ground is the plane y = 0: an origin at height 10 with direction y -0.5 gives 20. A ray
    // nearly parallel to it would divide by almost zero, so the depth becomes 0.
    const float d = std::abs(denom) < 1e-6f ? 0.0f : -ray.origin.y / denom;
    return camera.ViewportToWorldPoint(glm::vec3(corner, d));
}

std::string ToString(const engine::PixelRect& r)
{
    return "(x:" + std::to_string(r.x) + ", y:" + std::to_string(r.y) + ", width:" + std::to_string(r.width)
        + ", height:" + std::to_string(r.height) + ")";
}

std::string ToString(const FitCanvasToCamera::Offset& o)
{
    return "(l:" + std::to_string(o.left) + " r:" + std::to_string(o.right) + " t:" + std::to_string(o.top)
        + " b:" + std::to_string(o.bottom) + ")";
}

}  // namespace

void FitCanvasToCamera::OnCreate()
{
    _offset = {};
    RequestUpdate(true);
}

// References are wired after the component is added, so the first check waits for the start;
// every later enable checks again.
void FitCanvasToCamera::OnEnable()
{
    if (_started) {
        CheckReferences();
    }
}

bool FitCanvasToCamera::CheckReferences()
{
    if (!worldCamera || !worldCanvas || !overlayCanvas) {
        engine::log::Error("FitToCamera - one or more missing component references");
        // Stays off until it is enabled again, which repeats the check once the component has
        // started.
        SetEnabled(false);
        return false;
    }
    return true;
}

glm::ivec2 FitCanvasToCamera::ScreenSize() const
{
    if (platform) {
        return platform->ScreenSize();
    }
    // A zero size makes Fit return before it divides by the screen's width and height.
    return worldCamera ? worldCamera->ScreenSize() : glm::ivec2(0);
}

void FitCanvasToCamera::UpdateOffset()
{
    // The platform's insets are whole pixels measured from each edge.
    if (platform) {
        const engine::SafeAreaInsets insets = platform->Insets();
        _offset = {insets.left, insets.right, insets.top, insets.bottom};
    } else {
        _offset = {};
    }
}

void FitCanvasToCamera::OnStart()
{
    // Set before the check, so that enabling again after a failed start checks the references once
    // more.
    _started = true;
    if (!CheckReferences()) {
        return;
    }
    UpdateOffset();
    const glm::ivec2 screen = ScreenSize();
    const engine::PixelRect safeArea = platform ? platform->SafeArea() : engine::PixelRect{0, 0, screen.x, screen.y};
    engine::log::Info("Screen size: " + std::to_string(screen.x) + " by " + std::to_string(screen.y));
    engine::log::Info("Screen safe area: " + ToString(safeArea));
    engine::log::Info("UI Offset: " + ToString(_offset));
}

void FitCanvasToCamera::OnUpdate(float /*deltaTime*/)
{
    // Read anew each time, so insets that change while running reach the canvases.
    UpdateOffset();
    Fit();
}

void FitCanvasToCamera::Fit()
{
    if (!worldCamera || !worldCanvas || !overlayCanvas) {
        return;
    }
    const glm::ivec2 screen = ScreenSize();
    if (screen.x <= 0 || screen.y <= 0) {
        return;
    }
    const engine::Node& cameraNode = worldCamera->GetNode();
    // A camera without a parent serves as its own rig.
    const engine::Node* rig = cameraNode.Parent() ? cameraNode.Parent() : &cameraNode;
    const float yaw = rig->EulerAngles().y;
    // Undoes only the yaw, so that the visible width lies along x and the depth along z while the
    // ground stays level.
    const glm::quat q = glm::inverse(engine::Node::EulerRotation({0.0f, yaw, 0.0f}));
    // Only r.x is used: how far the rig sits along its own right axis, which is taken off the
    // corner's x to leave the half width.
    const glm::vec3 r = glm::inverse(rig->Rotation()) * rig->Position();

    const glm::vec3 p11 = q * GroundCorner(*worldCamera, {1.0f, 1.0f});
    const glm::vec3 p10 = q * GroundCorner(*worldCamera, {1.0f, 0.0f});
    const float x = p11.x - r.x;  // half the visible width
    const float c = p11.z - p10.z;  // visible depth

    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    const float l = static_cast<float>(_offset.left) / w;
    const float rr = static_cast<float>(_offset.right) / w;
    const float a = static_cast<float>(_offset.top) / h;
    const float b = static_cast<float>(_offset.bottom) / h;

    // The near left corner of the fitted area, relative to the centre of the view. With x = 5, c =
    // 8, l = 0.1, b = 0.25 and no other insets it is (-4, 0, -2), and the size below is 9 by 6,
    // reaching the far right corner at 5 and 4.
    const glm::vec3 position(2.0f * x * l - x, 0.0f, c * (1.0f - a) * b - c / 2.0f);
    const glm::vec2 size(2.0f * x * (1.0f - l) * (1.0f - rr), c * (1.0f - a) * (1.0f - b));
    for (engine::RectTransform* canvas : {worldCanvas, characterCanvas}) {
        if (!canvas) {
            continue;
        }
        if (Differs(canvas->GetNode().LocalPosition(), position)) {
            canvas->GetNode().SetLocalPosition(position);
        }
        if (Differs(canvas->Size(), size)) {
            canvas->SetSize(size);
        }
    }

    const glm::vec2 anchorMin(l, b);
    if (Differs(overlayCanvas->anchorMin, anchorMin)) {
        overlayCanvas->anchorMin = anchorMin;
        overlayCanvas->anchorMax = glm::vec2(1.0f - rr, 1.0f - a);
    }

    // Without visible depth the ratio below would divide by zero, so the world keeps its scale.
    if (c != 0.0f) {
        // Follows the width to depth ratio of the view: x = 5 and c = 8 give 10 / 8 * 2 = 2.5
        // before ScaleOffset is applied.
        const float scale = (2.0f * x / c) * 2.0f * (1.0f + ScaleOffset);
        // Measured against the last accepted scale, not the previous frame's, so a slow drift
        // still gets through once it adds up to 0.01.
        if (std::abs(scale - _lastScale) >= 0.01f) {
            _lastScale = scale;
            if (world) {
                world->SetLocalScale(glm::vec3(scale));
            }
        }
    }
}

}  // namespace tuko
