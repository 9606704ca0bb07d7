#pragma once

#include "engine/audio/AudioClip.h"

namespace tuko::content {

// Sea swell with the wash of small waves and birds now and then: 40 s, stereo, looping
// without a seam.
engine::AudioClip MakeAmbientLoop();

}  // namespace tuko::content
