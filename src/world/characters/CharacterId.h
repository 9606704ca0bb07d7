#pragma once

#include <cstdint>

namespace tuko {

// Which character a Character component plays; the manager picks its cast by these.
enum class CharacterId : std::uint8_t {
    EvilGame,            // Ruvo on the board, smashing a tile at the start of a new game
    EvilWindow,          // Ruvo watching from the top-left window
    GoodWindow,          // Tuko reacting from the top-right window
    TutorialGoodWindow,  // Tuko's window of the game tutorial
    GoodLevelSelect,     // the two of them on a level hub
    EvilLevelSelect,
};

}  // namespace tuko
