// Ruvo's mischief from his window: the schedule counts down while he idles and the player is
// at play, then he swells, and his window's animator plays the kind drawn.
#include "engine/canvas/RectTransform.h"
#include "engine/scene/Node.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"
#include "world/characters/CharacterManager.h"

namespace tuko {

void CharacterManager::OnUpdate(float deltaTime)
{
    if (!_mischief.Running()) {
        _mischief.Hold();
        return;
    }
    NudgeIdlePlayer();
    if (!ShowingOrShown(_evilWindow)) {
        return;
    }
    if (const UIScreenManager* screens = UIScreenManager::Instance()) {
        if (const UIScreen* pause = screens->GetScreen(UIScreenId::Pause); pause && pause->State() != TransitionState::HideFinish) {
            return;
        }
        // Ruvo only watches the lesson: nothing may land on the board Tuko is explaining.
        if (const UIScreen* tutorial = screens->GetScreen(UIScreenId::Tutorial); tutorial && tutorial->State() != TransitionState::HideFinish) {
            return;
        }
    }
    if (_mischief.CountDown(deltaTime)) {
        SetEvilMischief();
    }
}

void CharacterManager::SetEvilMischief()
{
    // Theme "E" has no clutter to toggle.
    const MischiefKind kind = _mischief.Draw(Settings(), ActiveThemeId() != "E");
    if (_evilWindow) {
        _evilWindow->SetInteger("Mischief Type", static_cast<int>(kind));
        _evilWindow->SetTrigger("Mischief");
    }
    KillWiggle();
    if (evilWindowHolder) {
        const CharacterManagerSettings& s = Settings();
        _wiggle = engine::BlendableScaleBy(evilWindowHolder->GetNode(), glm::vec3(0.5f), s.evilWindowWiggleDuration)
                      .SetEase(s.evilWindowWiggleCurve)
                      .SetDelay(1.5f);
    }
    _mischief.Rearm(Settings(), _random);
}

void CharacterManager::KillWiggle()
{
    _wiggle.Kill(true);
    _wiggle = {};
}

}  // namespace tuko
