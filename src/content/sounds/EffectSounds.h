#pragma once

#include "engine/audio/AudioClip.h"

// The short interface and board sounds, synthesized (44.1 kHz mono).
namespace tuko::content {

engine::AudioClip MakeTileSelectSound();    // soft marimba pluck
engine::AudioClip MakeTileDeselectSound();  // the same, a fifth lower
engine::AudioClip MakeTileUnableSound();    // a dull knock
engine::AudioClip MakeTileSwapSound();      // a water swoosh
engine::AudioClip MakePuzzleSolvedSound();  // a rising chime
engine::AudioClip MakeButtonClickSound();
engine::AudioClip MakeToggleClickSound();
engine::AudioClip MakeScreenPopSound();     // a screen's buttons appearing
engine::AudioClip MakePopupPopSound();      // a popup appearing

}  // namespace tuko::content
