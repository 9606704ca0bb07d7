#pragma once

#include "engine/core/AnimationCurve.h"

namespace tuko {

struct ThemeData;

struct ThemeManagerSettings {
    // The look outside any world: title and world select.
    const ThemeData* defaultTheme = nullptr;
    float themeTransitionDuration = 0.5f;
    // Weight of the old look as a function of the remaining fraction of the transition.
    engine::AnimationCurve themeTransitionEase = engine::AnimationCurve::Linear();
};

}  // namespace tuko
