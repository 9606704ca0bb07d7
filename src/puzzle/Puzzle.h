#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "foundation/RandomSource.h"
#include "puzzle/HexMap.h"
#include "puzzle/HexPathConstraint.h"
#include "puzzle/LevelParameters.h"
#include "puzzle/Tile.h"

namespace tuko {

// One board in play and its rules: the tiles on their cells, the waterways they must carry,
// the one move (swap two tiles), the check that every waterway runs whole, and the hint pair.
// BoardGenerator builds it; GameController holds the one being played and announces its moves.
//
// Move-only: the tiles live on the heap, so a moved board keeps every Tile* valid (the
// presentation holds them).
class Puzzle {
public:
    Puzzle() = default;
    Puzzle(Puzzle&&) noexcept = default;
    Puzzle& operator=(Puzzle&&) noexcept = default;
    Puzzle(const Puzzle&) = delete;
    Puzzle& operator=(const Puzzle&) = delete;

    // --- the rules ---

    // Exchanges the cells of two tiles of this board and walks every waterway; true when all of
    // them are whole. Neither selectability nor adjacency is checked. The board is not marked
    // solved here: the owner does that after announcing the swap (MarkSolved).
    bool Swap(Tile* firstTile, Tile* secondTile);
    // Walks every waterway from its start tile and records how far it got (GetPath). True when
    // every waterway reaches its goal; a board without waterways counts as solved.
    bool CheckSolved();
    void MarkSolved() { _isSolved = true; }

    bool TryGetTile(HexCoordinates coordinates, Tile*& tile) const;
    // The tiles the last check reached on waterway index + 1, start first; the list is refilled
    // by every check.
    const std::vector<Tile*>& GetPath(int index, bool& solved) const;
    // The first misplaced tile in hint order and the last misplaced tile whose cell wants its
    // pattern. False, with two nulls, once solved or when every movable tile is in place.
    bool TryGetHintTiles(Tile*& firstTile, Tile*& secondTile) const;

    // Scrambles the movable tiles (those in except stay) with draws from the board's generator;
    // swap makes each move, so the owner can announce it. Two empty tiles trade places only
    // with shuffleEmpties.
    void Shuffle(const std::vector<Tile*>* except, bool shuffleEmpties, const std::function<void(Tile*, Tile*)>& swap);

    // --- the board ---

    const LevelParameters& Parameters() const { return _parameters; }
    // One tile per occupied cell, in layout order; hidden cells are absent.
    const TileMap& GetTileMap() const { return _tileMap; }
    // Every cell of the layout, hidden ones included.
    const std::vector<HexCoordinates>& InitialTileCoordinates() const { return _initialTileCoordinates; }
    const std::vector<HexPathConstraint>& PathConstraints() const { return _pathConstraints; }
    // The pattern each cell has when solved; cells of empty tiles are absent.
    const HexMap<std::int32_t>& RequiredValuesByTile() const { return _requiredValuesByTile; }
    // The movable tiles in the order hints scan them.
    const std::vector<Tile*>& SortedTiles() const { return _sortedTiles; }
    // The cells that could have been hidden, hidden or not (the rings around the board use them).
    const std::unordered_set<HexCoordinates>& RemovedTileCoordinates() const { return _removedTileCoordinates; }

    // --- play on this board ---

    bool IsSolved() const { return _isSolved; }
    std::int32_t HintsUsed() const { return _hintsUsed; }
    void SetHintsUsed(std::int32_t value) { _hintsUsed = value; }

    // Puts the tiles, taken in map order, on the given cells (a saved arrangement). False, and
    // nothing moved, unless the cells are exactly the board's cells, each once.
    bool Rearrange(const std::vector<HexCoordinates>& cells);

private:
    friend class BoardGenerator;

    // An empty board for these parameters, its generator seeded with the seed text's hash.
    explicit Puzzle(const LevelParameters& parameters)
        : _parameters(parameters), _rng(StringSeedHash(std::string_view(parameters.Seed)))
    {
    }

    LevelParameters _parameters;
    // Also drives every later shuffle of this board.
    RandomSource _rng{0};
    std::vector<std::unique_ptr<Tile>> _tiles;  // every tile, hidden ones included
    TileMap _tileMap;
    std::vector<HexCoordinates> _initialTileCoordinates;
    std::vector<HexPathConstraint> _pathConstraints;
    HexMap<std::int32_t> _requiredValuesByTile;
    std::vector<Tile*> _sortedTiles;
    std::array<std::vector<Tile*>, 3> _paths;
    // Never reset between checks: only slots of this board's waterway values mean anything.
    std::array<bool, 3> _pathSolved{};
    std::unordered_set<HexCoordinates> _removedTileCoordinates;
    bool _isSolved = false;
    std::int32_t _hintsUsed = 0;
};

}  // namespace tuko
