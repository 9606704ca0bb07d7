#pragma once

#include <future>

#include "services/AudioEventPlayerSettings.h"

namespace tuko::content {

// The game's own synthesized sounds under every audio event id, music and ambience included.
AudioEventPlayerSettings SynthesizedAudioSettings();
// The same, begun on a worker where there are threads so the caller can open its window
// meanwhile; without threads they are made when first asked for.
std::future<AudioEventPlayerSettings> StartSynthesizingAudio();

}  // namespace tuko::content
