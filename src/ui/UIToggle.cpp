/*
 * Keeps the shown material in step with the stored value by routing a press through SetValue, the
 * same path that code uses.
 */
#include "ui/UIToggle.h"

#include "engine/render/MeshRenderer.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"

namespace tuko {

void UIToggle::OnStart()
{
    UIButton::OnStart();
    ApplyMaterial();
}

void UIToggle::ApplyMaterial()
{
    if (toggleRenderer) {
        toggleRenderer->SetSharedMaterial(_value ? enabledMaterial : disabledMaterial);
    }
}

void UIToggle::SetValue(bool value, bool notify)
{
    _value = value;
    // Shown before the event, so handlers find both Value() and the material already changed.
    ApplyMaterial();
    if (notify) {
        ValueChanged.Raise(value);
    }
}

void UIToggle::OnPressed()
{
    SetValue(!Value(), true);
    AudioEventPlayer::Play(AudioEventIds::TogglePress);
}

}  // namespace tuko
