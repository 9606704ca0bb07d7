#pragma once

#include <glm/vec3.hpp>

#include "engine/core/AnimationCurve.h"

namespace tuko {

// The camera move of the characters' intro: the holder rises and pitches down so both
// characters are in view above the board, and comes back once the intro is over.
struct GameScreenSettings {
    glm::vec3 raiseHeight{0.0f, 2.5f, -3.0f};
    float lowerTime = 1.2f;
    float lowerAngle = 20.0f;
    engine::AnimationCurve lowerEase = engine::AnimationCurve::EaseInOut();
    // A new game plays the intro once every this many new games.
    int playIntroSequenceInterval = 5;
};

}  // namespace tuko
