#pragma once

#include <cstddef>

#include "engine/tween/Tweens.h"

namespace tuko {

class GameController;
class GameInterface;
class GameTile;
struct StandingBoard;

// The hint: the two tiles that should trade places wear a warm outline and bump, each in its
// own endless loop, until the next swap or the teardown. Swapping exactly that pair locks the
// first one.
class BoardHints {
public:
    BoardHints(GameInterface& board, StandingBoard& standing) : _board(board), _standing(standing) {}
    BoardHints(const BoardHints&) = delete;
    BoardHints& operator=(const BoardHints&) = delete;

    // Asks the controller for a pair; nothing when it has none.
    void Show(GameController& controller);
    // One bump of a hinted tile, unless it is moving, picked, or the puzzle is solved.
    void Punch(GameTile* tile, float delay);
    // Whether a and b are the first and second hinted tile: that swap puts a where it belongs.
    bool IsHintedSwap(const GameTile* a, const GameTile* b) const { return a == _first && b == _second; }
    // Kills both loops, takes the outlines off and forgets the pair.
    void Clear();
    void KillLoops();

    GameTile* First() const { return _first; }
    GameTile* Second() const { return _second; }

private:
    void ShowOutline(std::size_t index, GameTile* tile);
    void HideOutlines();

    GameInterface& _board;
    StandingBoard& _standing;
    GameTile* _first = nullptr;
    GameTile* _second = nullptr;
    engine::TweenSequence _firstLoop, _secondLoop;
};

}  // namespace tuko
