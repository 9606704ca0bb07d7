#pragma once

#include "engine/audio/AudioClip.h"

namespace tuko::content {

// The calm background piece: marimba arpeggios, a soft pad, a round bass and a bell melody
// over 24 bars in F major at 90 beats a minute (64 s, stereo), looping without a seam.
engine::AudioClip MakeMusicPiece();

}  // namespace tuko::content
