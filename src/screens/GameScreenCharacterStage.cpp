/*
 * Passes the game screen's requests on to the character stage. Sequences, windows and the intro
 * event come from the stage's manager, fetched anew on each call, while presses go to the stage
 * itself. The adapter holds only a reference, so the stage must outlive it.
 */
#include "screens/GameScreenCharacterStage.h"

#include "world/characters/Character.h"
#include "world/characters/CharacterManager.h"
#include "world/characters/CharacterStage.h"

namespace tuko {

void GameScreenCharacterStage::PlayIntroSequence() { _stage.Manager().PlayIntroSequence(); }
void GameScreenCharacterStage::RushIntroSequence() { _stage.Manager().RushIntroSequence(); }
void GameScreenCharacterStage::PlayContinueSequence() { _stage.Manager().PlayContinueSequence(); }
void GameScreenCharacterStage::PlayOutroSequence() { _stage.Manager().PlayOutroSequence(); }
void GameScreenCharacterStage::HideCharacters() { _stage.Manager().HideCharacters(); }
// Returns the manager's own event by reference, so subscriptions land there and not on this
// adapter.
engine::Event<>& GameScreenCharacterStage::IntroSequenceFinished() { return _stage.Manager().IntroSequenceFinished; }
Transitionable* GameScreenCharacterStage::GoodWindow() { return _stage.Manager().GoodWindow(); }
Transitionable* GameScreenCharacterStage::BadWindow() { return _stage.Manager().EvilWindow(); }
bool GameScreenCharacterStage::TakesPress(glm::vec2 screenPoint) { return _stage.Tap(screenPoint); }

}  // namespace tuko
