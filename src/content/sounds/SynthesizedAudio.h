#pragma once

#include "services/AudioEventPlayerSettings.h"

namespace tuko::content {

// The game's own synthesized sounds under every audio event id, music and ambience included.
AudioEventPlayerSettings SynthesizedAudioSettings();

}  // namespace tuko::content
