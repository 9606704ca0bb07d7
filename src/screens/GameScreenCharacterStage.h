#pragma once

#include "screens/GameScreenCharacters.h"

namespace tuko {

class CharacterStage;

// Tuko and Ruvo of the character stage, as the game screen asks for them.
class GameScreenCharacterStage : public GameScreenCharacters {
public:
    explicit GameScreenCharacterStage(CharacterStage& stage) : _stage(stage) {}

    void PlayIntroSequence() override;
    void RushIntroSequence() override;
    void PlayContinueSequence() override;
    void PlayOutroSequence() override;
    void HideCharacters() override;
    engine::Event<>& IntroSequenceFinished() override;
    Transitionable* GoodWindow() override;
    Transitionable* BadWindow() override;
    bool TakesPress(glm::vec2 screenPoint) override;

private:
    CharacterStage& _stage;
};

}  // namespace tuko
