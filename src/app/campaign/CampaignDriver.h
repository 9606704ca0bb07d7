#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include <glm/vec2.hpp>

#include "engine/core/Sequencer.h"
#include "engine/core/Subscription.h"
#include "ui/UIScreenId.h"

namespace tuko {

class HubScroller;
class HubTile;
class UIScreen;
namespace engine {
class PhysicsRaycaster;
}

class ScreenSet;

namespace app {

class CampaignLog;
class GameScene;
class TapInjector;

// Plays the game from the title to the end as a player would, deciding on each screen what to
// tap: through the title and the stories, into each world in hub order, every level solved by
// the hint button and the hinted tiles, the world's exit to collect its item, and on to the
// outro and the title again. It only looks at the screens and taps; the game does the rest.
class CampaignDriver {
public:
    // untilLevel: stop once that level is solved and its hub is back.
    CampaignDriver(ScreenSet& hubs, GameScene& game, TapInjector& taps, CampaignLog& log, std::optional<std::int32_t> untilLevel);
    CampaignDriver(const CampaignDriver&) = delete;
    CampaignDriver& operator=(const CampaignDriver&) = delete;

    // Ends when the campaign is over, the level asked for is done, or the log has a failure.
    engine::Sequence Run();
    bool Done() const { return _done; }
    // The screen being played (under the persistent buttons); None before the first.
    UIScreenId CurrentScreen() const;

private:
    bool Settled() const;
    UIScreen* TopScreen() const;
    engine::Sequence Hesitate(float low, float high);

    engine::Sequence OnTitle();
    // Taps what the lesson points at, one tap at a time.
    engine::Sequence OnTutorial();
    engine::Sequence OnWorldSelect();
    engine::Sequence OnLevelSelect();
    engine::Sequence OnBoard();
    // Brings the tile on screen, dragging the hub along if it must, and taps its top.
    engine::Sequence TapHubTile(HubTile& tile, HubScroller* scroller, engine::PhysicsRaycaster* raycaster);
    std::optional<glm::vec2> PointOnTile(const HubTile& tile, engine::PhysicsRaycaster* raycaster) const;
    void Finish();

    ScreenSet& _hubs;
    GameScene& _game;
    TapInjector& _taps;
    CampaignLog& _log;
    std::optional<std::int32_t> _untilLevel;
    std::minstd_rand _random{20261224u};
    engine::Subscription _screenShown;
    std::int32_t _levelPlayed = 0;     // the level tapped on its hub, until solved
    bool _tutorialSolved = false;
    bool _done = false;
};

}  // namespace app
}  // namespace tuko
