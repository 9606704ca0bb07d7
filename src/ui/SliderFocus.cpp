/*
 * Keeps a slider registered with the scene's keyboard focus service from creation to destruction,
 * and turns left and right arrows into value steps.
 */
#include "ui/SliderFocus.h"

#include <algorithm>

#include "engine/canvas/Slider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "ui/KeyboardFocus.h"

namespace tuko {

void SliderFocus::OnCreate() { GetScene().Service<KeyboardFocus>().Register(*this); }

void SliderFocus::OnDestroy()
{
    // During teardown the service may already be gone, hence the lookup that can return null.
    if (auto* focus = GetScene().FindService<KeyboardFocus>()) {
        focus->Unregister(*this);
    }
}

bool SliderFocus::CanTakeFocus() const { return _slider.interactable && GetNode().ActiveInHierarchy(); }

bool SliderFocus::TakeArrow(engine::Key key)
{
    if (key != engine::Key::Left && key != engine::Key::Right) {
        return false;
    }
    const float direction = key == engine::Key::Right ? 1.0f : -1.0f;
    // With a step of 0.1, pressing right at 0.95 gives 1.05, which is clamped to 1.
    _slider.SetValue(std::clamp(_slider.Value() + direction * step, 0.0f, 1.0f));
    return true;
}

}  // namespace tuko
