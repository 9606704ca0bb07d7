#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Event.h"

namespace tuko {

class Transitionable;

// What the game screen asks of the characters: their intro, continue and outro around a
// board, and their two windows. GameScreenCharacterStage answers it from the character
// manager; with none set the screen plays without characters and skips the intro.
class GameScreenCharacters {
public:
    virtual ~GameScreenCharacters() = default;

    virtual void PlayIntroSequence() = 0;
    // A press during the intro hurries it along.
    virtual void RushIntroSequence() = 0;
    virtual void PlayContinueSequence() = 0;
    virtual void PlayOutroSequence() = 0;
    virtual void HideCharacters() = 0;
    virtual engine::Event<>& IntroSequenceFinished() = 0;
    // Tuko's and Ruvo's windows beside the board; null when there are none.
    virtual Transitionable* GoodWindow() = 0;
    virtual Transitionable* BadWindow() = 0;
    // The windows stand over the board's listener: a press on one goes to its character, and
    // true says it was taken.
    virtual bool TakesPress(glm::vec2 /*screenPoint*/) { return false; }
};

}  // namespace tuko
