/*
 * Gathers the callbacks of a teardown and watches one tile for the end of its hiding, holding at
 * most one subscription at a time.
 */
#include "board/BoardTeardown.h"

#include <utility>

#include "board/GameTile.h"

namespace tuko {

void BoardTeardown::Join(std::function<void()> callback)
{
    if (callback) {
        _callbacks.push_back(std::move(callback));
    }
}

void BoardTeardown::WaitFor(GameTile& tile, std::function<void()> onHidden)
{
    StopWaiting();
    _lastTile = &tile;
    _token = tile.StateChanged.SubscribeUnscoped([onHidden = std::move(onHidden)](Transitionable&, TransitionState state) {
        if (state == TransitionState::HideFinish) {
            onHidden();
        }
    });
}

std::vector<std::function<void()>> BoardTeardown::Finish()
{
    StopWaiting();
    // The list is emptied before the caller runs anything, so a callback that joins again starts a
    // fresh list.
    return std::exchange(_callbacks, {});
}

void BoardTeardown::StopWaiting()
{
    if (_lastTile) {
        _lastTile->StateChanged.Unsubscribe(_token);
        _lastTile = nullptr;
        _token = 0;
    }
}

}  // namespace tuko
