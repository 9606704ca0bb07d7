#pragma once

#include <cstdint>

namespace tuko {

// A hub tile's state, from the player's progress.
enum class TileState : std::int32_t {
    Completed = 0,  // done; can be entered again
    Locked = 1,     // not reachable yet: a tap shakes it
    Unlocked = 2,   // reachable and not done: highlighted
};

enum class HubTileType : std::int32_t {
    Empty = 0,     // scenery
    Level = 1,
    Transfer = 2,  // entry and exit
    World = 3,
};

// How a path between two tiles looks: completed between two completed tiles, unlocked where a
// completed tile leads to an unlocked one, locked otherwise.
inline TileState PathLook(TileState a, TileState b)
{
    if (a == TileState::Completed && b == TileState::Completed) {
        return TileState::Completed;
    }
    if ((a == TileState::Completed && b == TileState::Unlocked) || (a == TileState::Unlocked && b == TileState::Completed)) {
        return TileState::Unlocked;
    }
    return TileState::Locked;
}

}  // namespace tuko
