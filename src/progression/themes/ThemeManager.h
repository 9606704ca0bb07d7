#pragma once

#include <memory>
#include <vector>

#include "engine/core/Sequencer.h"
#include "foundation/SceneSingleton.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManagerSettings.h"

namespace tuko {

namespace engine {
class Material;
class MeshRenderer;
class PostProcessVolume;
class WaterSurface;
}  // namespace engine

// Holds the theme in force and blends the sea's material and the colour grading from one theme
// to the next. Boards read ActiveTheme at once; only the look takes its time.
class ThemeManager : public SceneSingleton<ThemeManager> {
public:
    ThemeManager(ThemeManagerSettings settings, engine::WaterSurface* water, engine::PostProcessVolume* volume,
                 engine::PostProcessVolume* transitionVolume);

    const ThemeData* ActiveTheme() const { return _activeTheme; }
    const ThemeData* DefaultTheme() const { return settings.defaultTheme; }
    // Starts a transition when theme is set and differs from the active one.
    void SetActiveTheme(const ThemeData* theme);

    const ThemeManagerSettings settings;
    engine::WaterSurface* const water;
    engine::PostProcessVolume* const volume;
    engine::PostProcessVolume* const transitionVolume;

    // The material the sea shows during a transition.
    const std::shared_ptr<engine::Material>& WorkingWaterMaterial() const { return _waterMaterial; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    engine::Sequence Transition(const ThemeData* theme);
    void ShowWater(const std::shared_ptr<engine::Material>& material);

    const ThemeData* _activeTheme = nullptr;
    engine::MeshRenderer* _waterRenderer = nullptr;
    std::shared_ptr<engine::Material> _previousWaterMaterial;
    std::shared_ptr<engine::Material> _waterMaterial;
    // Transitions overlap rather than cancel each other; all are stopped with the manager.
    std::vector<engine::SequenceHandle> _transitions;
};

}  // namespace tuko
