#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/audio/AudioClip.h"

namespace tuko::content {

// Every sound of the game, synthesized once at start.
struct GameSounds {
    engine::AudioClip tileSelect;
    engine::AudioClip tileDeselect;
    engine::AudioClip tileUnable;
    engine::AudioClip tileSwap;
    engine::AudioClip puzzleSolved;
    engine::AudioClip buttonPress;
    engine::AudioClip togglePress;
    engine::AudioClip buttonsAppear;
    engine::AudioClip popupAppear;
    engine::AudioClip music;
    engine::AudioClip ambient;

    static GameSounds Synthesize();

    // The effect clips under the audio event ids the game plays them by.
    using Entry = std::pair<std::string_view, const engine::AudioClip*>;
    std::array<Entry, 9> EffectEntries() const;
};

}  // namespace tuko::content
