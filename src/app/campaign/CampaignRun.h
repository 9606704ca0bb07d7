#pragma once

#include <cstdint>
#include <optional>

namespace tuko {
namespace engine {
class FrameLoop;
struct Display;
}  // namespace engine

class ScreenSet;

namespace app {

class GameScene;

struct CampaignOptions {
    std::optional<std::int32_t> untilLevel;  // stop once this level is solved
    bool fixedStep = false;                  // headless: simulated 1/60 s frames, as fast as they go
    // With nothing new for this long (game seconds), the run is stuck.
    double watchdogSeconds = 60.0;
    int slowFramesShown = 0;  // list this many of the slowest frames after the summary
};

// Plays the campaign on the hubs' screens, already open on the title, to its end: 0 once it is
// over (or the level asked for is done), 1 with the reason on standard error when it got stuck.
// Prints how many frames ran and the slowest frame's logic time at the end.
int RunCampaign(const CampaignOptions& options, GameScene& game, ScreenSet& hubs, engine::Display& display, engine::FrameLoop& loop);

}  // namespace app
}  // namespace tuko
