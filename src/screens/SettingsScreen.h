#pragma once

#include "ui/UIScreen.h"

namespace tuko {
namespace engine {
class Node;
class Slider;
}  // namespace engine
class ScreenKit;
class TransitionableLabel;
class UIButton;
class UIToggle;

// Volumes, language and battery saver. Holds nothing of its own: it reads the preference store
// at every show and writes each change the moment it is made.
class SettingsScreen : public UIScreen {
public:
    static constexpr const char* EffectVolumeKey = "EffectVolume";
    static constexpr const char* MusicVolumeKey = "MusicVolume";
    static constexpr const char* BatterySaverKey = "BatterySaver";

    static SettingsScreen& Create(ScreenKit& kit, engine::Node& root);

    UIScreenId Id() const override { return UIScreenId::Settings; }
    void UpdateTexts() override;

    void OnEffectVolumeSliderValueChanged(float value);
    void OnMusicVolumeSliderValueChanged(float value);
    void OnLanguageButtonPressed();
    void OnBatterySaverToggleValueChanged(bool value);
    // Forgets everything the player did, then shows the settings as a first start sees them.
    void OnClearDataButtonPressed();

    engine::Slider* _effectVolumeSlider = nullptr;
    engine::Slider* _musicVolumeSlider = nullptr;
    UIButton* _languageButton = nullptr;
    UIToggle* _batterySaverToggle = nullptr;
    TransitionableLabel* _headerLabel = nullptr;
    TransitionableLabel* _effectVolumeLabel = nullptr;
    TransitionableLabel* _musicVolumeLabel = nullptr;
    TransitionableLabel* _batterySaverLabel = nullptr;
    TransitionableLabel* _versionLabel = nullptr;

protected:
    void OnCreate() override;
    void OnShowStarted() override;
    void OnHideStarted() override;

private:
    void ApplyStoredSettings();
    void ShowToggleState();
};

}  // namespace tuko
