#pragma once

#include <array>
#include <functional>
#include <vector>

namespace tuko {

class BoardPools;
class DecorationDraw;
class GameController;
class GameInterface;
class GameTile;
class RandomSource;
struct AllowedRewardsData;
struct StandingBoard;
struct ThemeRewardData;

// Puts up the board tiles of the controller's puzzle: the theme's model pools, the rewards drawn
// for the level, where the board stands, which look each tile gets, and the tiles themselves,
// shown one after another. Every draw comes from the level's generator in a fixed order.
class BoardBuilder {
public:
    BoardBuilder(GameInterface& board, BoardPools& pools, DecorationDraw& decorations, StandingBoard& standing)
        : _board(board), _pools(pools), _decorations(decorations), _standing(standing)
    {
    }

    // watchLast hears of the last tile before it starts to show. False when the pools ran dry
    // part way (the tiles built so far stand).
    bool Build(const GameController& controller, RandomSource& rng, const std::function<void(GameTile&)>& watchLast);
    const std::vector<const ThemeRewardData*>& Rewards() const { return _rewards; }

private:
    const AllowedRewardsData* CurrentAllowedRewards() const;
    // Once the board has moved to another theme, the themes it no longer uses let their
    // models go.
    void LetUnusedThemesGo() const;
    void PlaceBoard(const GameController& controller);

    GameInterface& _board;
    BoardPools& _pools;
    DecorationDraw& _decorations;
    StandingBoard& _standing;
    std::vector<const ThemeRewardData*> _rewards;
    // Which waterways' end pieces have their art already; the tiles mark them as they build.
    std::array<bool, 3> _goalsSet{};
};

}  // namespace tuko
