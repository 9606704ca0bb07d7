#pragma once

#include "engine/core/Event.h"

namespace tuko {

class Transitionable;

// What the game screen asks of the characters: their intro, continue and outro around a
// board, and their two windows. The character manager answers it; with none set the screen
// plays without characters and an intro ends as soon as it starts.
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
};

}  // namespace tuko
