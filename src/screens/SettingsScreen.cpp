/*
 * Lets the player set music and effect volume, battery saving and language, with GameConfig as the
 * lasting store for the first three. Create builds the panel and connects the controls to
 * handlers; a volume or battery handler saves the new value and then passes it to the running
 * service. In the other direction, ApplyStoredSettings reads the store back into the controls when
 * the screen starts to show. The service singletons are checked for null, so values are stored and
 * shown even without them.
 */
#include "screens/SettingsScreen.h"

#include <algorithm>

#include "engine/canvas/Slider.h"
#include "foundation/GameConfig.h"
#include "foundation/SystemManager.h"
#include "screens/ScreenKit.h"
#include "services/AudioEventPlayer.h"
#include "services/LanguageManager.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableLabel.h"
#include "ui/UIToggle.h"

#ifndef TUKO_VERSION_TEXT
// Must be a string literal, as it is joined to "v" at compile time; this default shows as "vdev".
#define TUKO_VERSION_TEXT "dev"
#endif

namespace tuko {
namespace {

// Every change is written through at once: a phone may kill the game without warning.
float StoredVolume(const char* key) { return std::clamp(GameConfig::GetFloat(key, 1.0f), 0.0f, 1.0f); }

}  // namespace

// Positions count from the panel's centre, so its 720 units run from 360 down to -360. Rows are
// packed closely: the music label covers 183 to 227 and its slider row 118 to 182. Check such
// spans when moving a row.
SettingsScreen& SettingsScreen::Create(ScreenKit& kit, engine::Node& root)
{
    engine::Node& node = kit.ScreenNode(root, "Settings", 10);
    auto& screen = node.Add<SettingsScreen>();
    engine::Node& safe = ScreenKit::SafeArea(node);
    auto& panel = kit.Panel(safe, {480, 720}, {0, -10}, 0);
    engine::Node& p = panel.GetNode();
    screen._headerLabel = &kit.Label(p, "Header", 46, {0, 300}, {440, 70}, 1);
    screen._musicVolumeLabel = &kit.Label(p, "MusicLabel", 28, {0, 205}, {400, 44}, 2);
    screen._musicVolumeSlider = &kit.Slider(p, "Music", {0, 150}, 380);
    screen._effectVolumeLabel = &kit.Label(p, "EffectLabel", 28, {0, 70}, {400, 44}, 3);
    screen._effectVolumeSlider = &kit.Slider(p, "Effects", {0, 15}, 380);
    screen._batterySaverLabel = &kit.Label(p, "BatterySaverLabel", 28, {0, -70}, {400, 44}, 4);
    screen._batterySaverToggle = &kit.Toggle(p, "BatterySaver", {0, -135}, {240, 80}, 5);
    screen._languageButton = &kit.Button(p, "Language", {0, -240}, {300, 80}, 6, kit.style.buttonQuiet);
    screen._versionLabel = &kit.Label(p, "Version", 22, {0, -325}, {400, 36}, 7);
    // The language button is left out because OnShowStarted decides whether it appears. The
    // sliders have no transition of their own and move with the panel as its children.
    screen.transitionables = {&panel, screen._headerLabel, screen._musicVolumeLabel, screen._effectVolumeLabel,
                              screen._batterySaverLabel, screen._batterySaverToggle, screen._versionLabel};
    screen._musicVolumeSlider->ValueChanged.SubscribeUnscoped([&screen](float v) { screen.OnMusicVolumeSliderValueChanged(v); });
    screen._effectVolumeSlider->ValueChanged.SubscribeUnscoped([&screen](float v) { screen.OnEffectVolumeSliderValueChanged(v); });
    screen._batterySaverToggle->ValueChanged.SubscribeUnscoped([&screen](bool v) { screen.OnBatterySaverToggleValueChanged(v); });
    screen._languageButton->Pressed.SubscribeUnscoped([&screen] { screen.OnLanguageButtonPressed(); });
    return screen;
}

void SettingsScreen::OnCreate()
{
    UIScreen::OnCreate();
    // Create assigns the labels only after adding the component, so the label can be null here;
    // UpdateTexts sets the same text again.
    if (_versionLabel) {
        _versionLabel->SetText("v" TUKO_VERSION_TEXT);
    }
}

void SettingsScreen::UpdateTexts()
{
    const LanguageManager* language = LanguageManager::Instance();
    // Without a language manager the texts, the version and the toggle's word are left as they
    // are.
    if (!language) {
        return;
    }
    const auto set = [language](TransitionableLabel* label, LanguageTextId id) {
        if (label) {
            label->SetText(language->GetText(id));
        }
    };
    set(_headerLabel, LanguageTextId::Settings);
    set(_effectVolumeLabel, LanguageTextId::SFX);
    set(_musicVolumeLabel, LanguageTextId::Music);
    set(_batterySaverLabel, LanguageTextId::BatterySaver);
    if (_languageButton) {
        ScreenKit::Caption(*_languageButton).SetText(language->GetText(LanguageTextId::Language) + ": " + language->CurrentLanguageName());
    }
    if (_versionLabel) {
        _versionLabel->SetText("v" TUKO_VERSION_TEXT);
    }
    // The toggle's caption is a translated word, so it has to follow a change of language too.
    ShowToggleState();
}

void SettingsScreen::OnShowStarted()
{
    // Comes first so that the controls already hold the stored values as they slide in.
    ApplyStoredSettings();
    const LanguageManager* language = LanguageManager::Instance();
    if (_languageButton) {
        // One language leaves nothing to choose.
        const bool choice = language && language->Languages().size() > 1;
        // No language manager also counts as no choice. The button is hidden at once in that case,
        // so it does not flash up with the panel.
        if (choice) {
            _languageButton->Show(0);
        } else {
            _languageButton->HideInstant();
        }
    }
    UIScreen::OnShowStarted();
}

void SettingsScreen::OnHideStarted()
{
    // Hidden by hand, as it was shown, because the base class does not find it in transitionables.
    if (_languageButton) {
        _languageButton->Hide(0);
    }
    UIScreen::OnHideStarted();
}

void SettingsScreen::ApplyStoredSettings()
{
    // A volume that was never stored reads as 1, full volume, and a stored one is limited to the
    // range: 1.7 becomes 1 and -0.2 becomes 0.
    const float effects = StoredVolume(EffectVolumeKey);
    const float music = StoredVolume(MusicVolumeKey);
    if (_effectVolumeSlider) {
        // Setting the sliders silently keeps their handlers from saving the values just read. The
        // audio player therefore gets the volumes directly at the end. Battery saving is only
        // shown here, not passed to the system manager.
        _effectVolumeSlider->SetValueWithoutNotify(effects);
    }
    if (_musicVolumeSlider) {
        _musicVolumeSlider->SetValueWithoutNotify(music);
    }
    if (_batterySaverToggle) {
        _batterySaverToggle->SetValue(GameConfig::GetBool(BatterySaverKey, false), false);
    }
    ShowToggleState();
    if (AudioEventPlayer* audio = AudioEventPlayer::Instance()) {
        audio->SetEffectVolume(effects);
        audio->SetMusicVolume(music);
    }
}

void SettingsScreen::ShowToggleState()
{
    if (!_batterySaverToggle) {
        return;
    }
    const bool on = _batterySaverToggle->Value();
    const LanguageManager* language = LanguageManager::Instance();
    // Falls back to English words when there is no language manager.
    const std::string word = language ? language->GetText(on ? LanguageTextId::Yes : LanguageTextId::No) : (on ? "Yes" : "No");
    ScreenKit::Caption(*_batterySaverToggle).SetText(word);
}

// Runs for each change the slider reports, so a drag is heard and stored as it goes.
void SettingsScreen::OnEffectVolumeSliderValueChanged(float value)
{
    GameConfig::SetFloat(EffectVolumeKey, value);
    GameConfig::Save();
    if (AudioEventPlayer* audio = AudioEventPlayer::Instance()) {
        audio->SetEffectVolume(value);
    }
}

void SettingsScreen::OnMusicVolumeSliderValueChanged(float value)
{
    GameConfig::SetFloat(MusicVolumeKey, value);
    GameConfig::Save();
    if (AudioEventPlayer* audio = AudioEventPlayer::Instance()) {
        audio->SetMusicVolume(value);
    }
}

void SettingsScreen::OnLanguageButtonPressed()
{
    if (LanguageManager* language = LanguageManager::Instance()) {
        // Only steps the language; the new name reaches the button's caption through UpdateTexts.
        language->SelectNextLanguage();
    }
}

void SettingsScreen::OnBatterySaverToggleValueChanged(bool value)
{
    GameConfig::SetBool(BatterySaverKey, value);
    GameConfig::Save();
    // Reads the toggle rather than the argument, so the toggle must already hold the new value
    // when it notifies.
    ShowToggleState();
    if (SystemManager* system = SystemManager::Instance()) {
        system->SetBatterySaver(value, false);
    }
}

// Clears everything in GameConfig, not just this screen's keys. Reading back then gives the
// defaults: both volumes at 1 and battery saving off. The system manager is told separately
// because ApplyStoredSettings does not do it.
void SettingsScreen::OnClearDataButtonPressed()
{
    GameConfig::DeleteAll();
    ApplyStoredSettings();
    if (SystemManager* system = SystemManager::Instance()) {
        system->SetBatterySaver(GameConfig::GetBool(BatterySaverKey, false), false);
    }
}

}  // namespace tuko
