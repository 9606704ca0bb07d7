#pragma once

namespace tuko::app {

struct PlayOptions;

// The game: loads the catalogue and the player's progress, builds the one game scene and plays
// the levels the options pick until the player quits or the last is done; the exit status.
int RunPlay(const PlayOptions& options);

}  // namespace tuko::app
