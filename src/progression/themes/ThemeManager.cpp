/*
 * Switches the active theme at once and then lets the sea and the colour grading catch up over
 * several frames. SetActiveTheme records the theme and starts a Transition coroutine, which blends
 * through a private working material and a second post-process volume before it settles on the new
 * theme's own material and profile. OnCreate has to run first, since it sets up the materials that
 * the blend starts from.
 */
#include "progression/themes/ThemeManager.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/WaterSurface.h"
#include "engine/scene/Node.h"

namespace tuko {

ThemeManager::ThemeManager(ThemeManagerSettings settings_, engine::WaterSurface* water_,
                           engine::PostProcessVolume* volume_, engine::PostProcessVolume* transitionVolume_)
    : settings(std::move(settings_)), water(water_), volume(volume_), transitionVolume(transitionVolume_)
{
}

void ThemeManager::OnCreate()
{
    SceneSingleton::OnCreate();
    _activeTheme = settings.defaultTheme;
    if (_activeTheme && _activeTheme->WaterMaterial()) {
        _previousWaterMaterial = _activeTheme->WaterMaterial();
        // A copy, because the blend writes into this material each frame and must not alter the
        // theme's own.
        _waterMaterial = std::make_shared<engine::Material>(*_previousWaterMaterial);
    }
    if (water && _previousWaterMaterial) {
        water->SetMaterial(_previousWaterMaterial);
    }
    if (volume && _activeTheme) {
        volume->profile = _activeTheme->VolumeProfile();
    }
}

void ThemeManager::OnStart()
{
    // Our water surface draws with a renderer on its own node; a child renderer wins if present.
    if (water) {
        engine::Node& node = water->GetNode();
        _waterRenderer = node.ChildCount() > 0 ? node.Child(0).Get<engine::MeshRenderer>() : nullptr;
        if (!_waterRenderer) {
            _waterRenderer = node.Get<engine::MeshRenderer>();
        }
    }
    // The renderer is only known from here on, so the material OnCreate gave the water surface is
    // repeated for it.
    if (_waterRenderer && _previousWaterMaterial) {
        _waterRenderer->SetSharedMaterial(_previousWaterMaterial);
    }
}

void ThemeManager::OnDestroy()
{
    // A running transition uses this manager's members after every frame, so none may outlive it.
    for (engine::SequenceHandle& handle : _transitions) {
        handle.Stop();
    }
    _transitions.clear();
    SceneSingleton::OnDestroy();
}

void ThemeManager::SetActiveTheme(const ThemeData* theme)
{
    if (!theme) {
        return;
    }
    // Its boards come next: their models are made in the background while the hub shows.
    theme->Prepare();
    if (theme == _activeTheme) {
        return;
    }
    _activeTheme = theme;
    // Drops the handles of finished transitions, so the list does not grow with every theme
    // change.
    std::erase_if(_transitions, [](const engine::SequenceHandle& h) { return !h.Running(); });
    _transitions.push_back(Loop().GetSequencer().Start(Transition(theme)));
}

void ThemeManager::ShowWater(const std::shared_ptr<engine::Material>& material)
{
    if (water) {
        water->SetMaterial(material);
    }
    if (_waterRenderer) {
        _waterRenderer->SetSharedMaterial(material);
    }
}

engine::Sequence ThemeManager::Transition(const ThemeData* theme)
{
    const std::shared_ptr<engine::Material> target = theme->WaterMaterial();
    const auto profile = theme->VolumeProfile();

    const float duration = settings.themeTransitionDuration;
    float timer = duration;
    if (timer > 0.0f && _waterMaterial) {
        ShowWater(_waterMaterial);
    }
    // The old profile must be taken over before the main volume receives the new one below; the
    // fading weight then uncovers the new grading.
    if (timer > 0.0f && transitionVolume && volume) {
        transitionVolume->profile = volume->profile;
        transitionVolume->SetEnabled(true);
    }
    if (volume) {
        volume->profile = profile;
    }
    while (timer > 0.0f) {
        // The fraction runs from 1 down to 0: with a duration of 0.5 and 0.125 left, the curve is
        // read at 0.25. A duration of zero skips the loop, and the new look appears unblended.
        const float a = settings.themeTransitionEase.Evaluate(timer / duration);
        if (_waterMaterial && target && _previousWaterMaterial) {
            _waterMaterial->Lerp(*target, *_previousWaterMaterial, a);
        }
        if (transitionVolume) {
            transitionVolume->weight = a;
        }
        co_await engine::NextFrame();
        timer -= Loop().GetClock().DeltaTime();
    }
    if (target) {
        _previousWaterMaterial = target;
        ShowWater(target);
    }
    if (volume) {
        volume->profile = profile;
    }
    if (transitionVolume) {
        transitionVolume->SetEnabled(false);
    }
}

}  // namespace tuko
