#pragma once

#include <functional>
#include <vector>

#include "ui/Transitionable.h"

namespace tuko {

class GameTile;

// The board's one teardown at a time. Every Stop joins it with its callback; an animated one
// waits for the last board tile to finish hiding. A Stop that comes while the tiles are still
// leaving joins the running teardown instead of replacing it, so each callback runs exactly
// once and no stale hide handler is left on a tile that goes back to its pool.
class BoardTeardown {
public:
    BoardTeardown() = default;
    BoardTeardown(const BoardTeardown&) = delete;
    BoardTeardown& operator=(const BoardTeardown&) = delete;
    // Nothing to let go of here: when the scene goes, its tiles may already be gone, and a
    // switched-off tile reports no further states.
    ~BoardTeardown() = default;

    // The tiles are leaving; the cleanup comes when the last one has hidden.
    bool Hiding() const { return _lastTile != nullptr; }

    void Join(std::function<void()> callback);
    // onHidden runs once, when tile reports HideFinish, unless Finish comes first.
    void WaitFor(GameTile& tile, std::function<void()> onHidden);
    // Ends the wait and hands over the callbacks of every Stop that joined, in order.
    std::vector<std::function<void()>> Finish();

private:
    void StopWaiting();

    std::vector<std::function<void()>> _callbacks;
    GameTile* _lastTile = nullptr;
    Transitionable::StateChangedEvent::Token _token = 0;
};

}  // namespace tuko
