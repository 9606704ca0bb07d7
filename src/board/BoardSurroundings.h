#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/HexCoordinates.h"
#include "puzzle/HexMap.h"

namespace tuko {

class BoardPools;
class GameController;
class GameInterface;
class GameTile;
class RandomSource;
class Tile;
class WorldStaticObject;
struct ThemeRewardData;

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

// What stands around the board: rings of decorative tiles that sink away towards the sea, and
// the extras of the drawn rewards (world objects standing on the rings, ambient agents, a
// particle effect).
class BoardSurroundings {
public:
    BoardSurroundings(GameInterface& board, BoardPools& pools);
    BoardSurroundings(const BoardSurroundings&) = delete;
    BoardSurroundings& operator=(const BoardSurroundings&) = delete;
    ~BoardSurroundings();

    // The rings around boardTiles, each with its cells sorted by angle about the board's centre.
    void BuildRings(const GameController& controller, const HexMap<GameTile*>& boardTiles, glm::vec3 tileOffset, RandomSource& rng);
    // Needs the rings: world objects stand on their cells.
    void BuildExtras(const std::vector<const ThemeRewardData*>& rewards, RandomSource& rng);

    // The cells of a ring (0 = next to the board) that objects may stand on; none past the last.
    const std::vector<HexCoordinates>& GetEdgeCoordinates(int ring) const;
    // Ring cells on the two outermost columns (width = the board's), then the outermost ring.
    std::vector<HexCoordinates> GetOuterEdgeCoordinates(std::int32_t width) const;
    const HexMap<GameTile*>& DecoTileMap() const { return _decoTileMap; }
    const HexMap<WorldStaticObject*>& ThemeObjectMap() const { return _themeObjectMap; }
    const std::vector<WorldStaticObject*>& ThemeObjects() const { return _themeObjects; }

    // The board is leaving: objects hide, effects stop.
    void Leave();
    // The ring tiles leave all at once.
    void HideRings();
    // Ring tiles back to the pools, extras destroyed.
    void Clear();

private:
    GameInterface& _board;
    BoardPools& _pools;
    HexMap<GameTile*> _decoTileMap;
    std::vector<std::vector<HexCoordinates>> _edgeCoordinates;
    // The ring tiles' puzzle tiles: no waterway, only their cells.
    std::vector<std::unique_ptr<Tile>> _ringModelTiles;
    std::vector<WorldStaticObject*> _themeObjects;
    HexMap<WorldStaticObject*> _themeObjectMap;
    std::vector<engine::Node*> _themeAgents;
    std::vector<engine::ParticleSystem*> _themeParticles;
    std::vector<engine::Node*> _themeParticleRoots;
};

}  // namespace tuko
