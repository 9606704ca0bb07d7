#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Event.h"
#include "engine/tween/Tweens.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenId.h"

namespace tuko {

class UIButton;
struct BobSettings;

// The back, pause and settings buttons that sit above every screen. Each screen request and
// each screen becoming active decides which of them stay: a request sends away at once the
// buttons the next screen does not want, and the wanted ones arrive once it starts showing.
// Popups over a screen (pause, quit, dialog, busy) leave them as they are.
class ControlsScreen : public UIScreen {
public:
    UIButton* _backButton = nullptr;
    UIButton* _pauseButton = nullptr;
    UIButton* _settingsButton = nullptr;
    // Moves up and down while the layer is shown (the screen's own node when empty).
    engine::Node* bobTarget = nullptr;
    const BobSettings* bobSettings = nullptr;

    UIScreenId Id() const override { return UIScreenId::Controls; }

    void OnBackButtonPressed();
    void OnPauseButtonPressed();
    void OnSettingsButtonPressed();

    // With onlyShow the buttons panelId wants are shown; without, the ones it does not want
    // (and always the pause button, which only the game screen brings) are hidden.
    void EvaluateButtons(UIScreenId panelId, bool onlyShow);

    // Whether a screen wants the back and the settings button over it.
    static bool WantsBack(UIScreenId id);
    static bool WantsSettings(UIScreenId id);
    // Screens that leave the buttons as they are.
    static bool IsLeftAlone(UIScreenId id);

    // Buttons now moving on this screen's orders.
    std::size_t ActiveTransitionableCount() const { return _activeTransitionables.size(); }

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnShowFinished() override;

private:
    void OnScreenEvent(const UIScreenEventData& data);
    void OnScreenBecameActive(UIScreenId id);
    void ToggleTransitionables(Transitionable* transitionable, bool value, std::int32_t& offset);
    void OnToggledStateChanged(Transitionable& transitionable, TransitionState state);
    void UpdateInteractionBlock();

    // What each moving button waits for, with its subscription.
    struct Pending {
        TransitionState target;
        std::uint32_t token;
    };
    std::map<Transitionable*, Pending> _activeTransitionables;
    engine::TweenHandle _bob;
    std::uint32_t _screenEventToken = 0, _becameActiveToken = 0;
    std::uint32_t _backToken = 0, _pauseToken = 0, _settingsToken = 0;
};

}  // namespace tuko
