/*
 * Turns taps and drags into press, move and release events for the platform, and finds the output
 * points to aim them at. Events go through one finger function, chosen once for a window or a
 * headless run, so callers need not know which is in use. A tap is sent whole at once, while a
 * drag spreads over frames and must be awaited.
 */
#include "app/campaign/TapInjector.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Display.h"
#include "engine/scene/Node.h"
#include "ui/UIButton.h"

namespace tuko::app {

using engine::PointerAction;

// The functions returned hold plain pointers into the display, so it must outlive them. If the
// platform is not the headless one either, events are dropped.
TapInjector::Finger TapInjector::FingerOf(engine::Display& display)
{
    if (engine::SdlPlatform* window = display.window) {
        return [window](PointerAction action, glm::vec2 point) { window->InjectTouch(action, point); };
    }
    auto* headless = dynamic_cast<engine::HeadlessPlatform*>(display.platform.get());
    // Pointer 1 is the first finger, as on a touch screen.
    return [headless](PointerAction action, glm::vec2 point) {
        if (headless) {
            headless->InjectPointer(action, point, 1);
        }
    };
}

void TapInjector::Tap(glm::vec2 point)
{
    _finger(PointerAction::Press, point);
    _finger(PointerAction::Release, point);
}

engine::Sequence TapInjector::Drag(glm::vec2 from, glm::vec2 to, float seconds)
{
    _finger(PointerAction::Press, from);
    co_await engine::NextFrame();
    // One move for each frame at 60 a second: 0.3 s gives 18 steps. The minimum of 1 keeps a very
    // short drag from dividing by zero, and the last step lands exactly on the end point.
    const int steps = glm::max(1, static_cast<int>(seconds * 60.0f));
    for (int step = 1; step <= steps; ++step) {
        co_await engine::NextFrame();
        _finger(PointerAction::Move, glm::mix(from, to, static_cast<float>(step) / static_cast<float>(steps)));
    }
    // A still finger before the lift: the hub keeps no speed to glide on with.
    for (int frame = 0; frame < 3; ++frame) {
        co_await engine::NextFrame();
        _finger(PointerAction::Move, to);
    }
    co_await engine::NextFrame();
    _finger(PointerAction::Release, to);
}

glm::vec2 TapInjector::Centre() const { return glm::vec2(_platform.ScreenSize()) * 0.5f; }

bool TapInjector::OnScreen(glm::vec2 point, float margin) const
{
    const glm::vec2 size(_platform.ScreenSize());
    return point.x >= margin && point.y >= margin && point.x <= size.x - margin && point.y <= size.y - margin;
}

std::optional<glm::vec2> TapInjector::PointOf(const engine::Node& element)
{
    engine::Canvas* canvas = element.GetInParent<engine::Canvas>();
    const auto* rect = element.Get<engine::RectTransform>();
    if (!canvas || !rect) {
        return std::nullopt;
    }
    // The layout is brought up to date first, as the rectangle and matrix read next depend on it.
    canvas->UpdateLayout();
    const glm::vec4 centre = canvas->LocalToOutput(element) * glm::vec4((rect->RectMin() + rect->RectMax()) * 0.5f, 0.0f, 1.0f);
    return glm::vec2(centre.x, centre.y);
}

std::optional<glm::vec2> TapInjector::PointOf(const UIButton& button)
{
    // The part that takes the hits, when the button names one.
    const engine::Node& node = button.raycastable ? button.raycastable->GetNode() : button.GetNode();
    return PointOf(node);
}

std::optional<glm::vec2> TapInjector::PointOf(const engine::Camera& camera, glm::vec3 world)
{
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // A point behind the camera has no true place on the screen, though its x and y could still
    // look usable.
    if (screen.z <= 0.0f) {
        return std::nullopt;
    }
    return glm::vec2(screen.x, screen.y);
}

}  // namespace tuko::app
