#pragma once

#include <glm/glm.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace tuko {

// The tunables of the characters' play: mischief timing and odds, window motions, the smash
// and the props.
struct CharacterManagerSettings {
    // Seconds between two mischiefs, after the first of a run (which waits 45-60 s).
    float minAppearInterval = 30.0f;
    float maxAppearInterval = 50.0f;
    // Odds of the mischief kinds.
    float mockWeight = 3.0f;
    float tossPropWeight = 4.0f;
    float toggleClutterWeight = 1.0f;
    float propRainWeight = 2.0f;

    // Ruvo's window swells and settles as he starts a mischief.
    float evilWindowWiggleDuration = 0.6f;
    engine::AnimationCurve evilWindowWiggleCurve{{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, -0.4f}, {0.75f, 0.15f}, {1.0f, 0.0f}};

    // Tuko's window grows while Ruvo smashes the board, and shrinks back after.
    float goodWindowScale = 1.6f;
    float goodWindowScaleDuration = 0.45f;
    engine::Ease goodWindowScaleEase = engine::Ease::OutBack;
    engine::Ease windowMoveEase = engine::Ease::InOutCubic;
    // Where the windows go for the victory, in their canvas's units: Ruvo's aside, Tuko's to the
    // top centre, this far down.
    glm::vec3 evilWindowOutroPosition{0.3f, -3.4f, -4.0f};
    float goodWindowOutroY = -5.3f;

    // Ruvo shoots off the board after his smash.
    float launchDuration = 0.7f;
    engine::Ease launchEase = engine::Ease::InQuad;

    // The island shakes under the smash and the prop rain.
    float shakeDuration = 0.6f;
    float shakeStrength = 0.25f;

    float specialOutroChance = 0.15f;

    // A lifted or refused tile knocks its props off: speed, and the upward share of it.
    float propLaunchForce = 6.0f;
    float propLaunchUpwards = 0.6f;
};

}  // namespace tuko
