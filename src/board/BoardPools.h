#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/GameTile.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "foundation/ComponentPool.h"
#include "progression/themes/ThemeDecorationEntry.h"

namespace tuko {

struct GameInterfaceSettings;
struct ThemeData;

namespace engine {
class Node;
}  // namespace engine

// Every scene object a board is made of comes from here and goes back here: the board and ring
// tiles, the theme's tile and path models, and the decorations. The model pools belong to one
// theme and are rebuilt only when it changes.
class BoardPools {
public:
    BoardPools() = default;
    BoardPools(const BoardPools&) = delete;
    BoardPools& operator=(const BoardPools&) = delete;

    // The tile pools, once; false (with a message) while the templates are missing. Returned
    // objects then wait under a node of owner's, out of the island's hierarchy.
    bool CreateTilePools(const GameInterfaceSettings& settings, engine::Node& owner);
    bool HasTilePools() const { return _gameTilePool != nullptr; }
    // A theme other than the current one replaces the model pools.
    void UseTheme(const ThemeData* theme);
    const ThemeData* Theme() const { return _theme; }
    // A pool for every decoration template that has none yet.
    void AddDecorationPools(const std::vector<ThemeDecorationEntry>& entries);

    GameTile* TakeBoardTile();
    GameTile* TakeRingTile();
    // Null, with a message, when the theme has no such model.
    GameTileVariant* TakeTileModel(TileVariant variant);
    GameTilePathVariant* TakePathModel(TilePathVariant variant);
    // Null when no pool serves the template.
    GameTileDecoration* TakeDecoration(const GameTileDecoration& decorationTemplate);

    // Hands back a tile's path models, decorations and tile model, each to the pool it came from.
    void ReturnModels(GameTile& tile);
    void ReturnTileModel(GameTile& tile);
    void ReturnBoardTile(GameTile& tile) { ReturnTile(tile, *_gameTilePool); }
    void ReturnRingTile(GameTile& tile) { ReturnTile(tile, *_decoTilePool); }

    ComponentPool<GameTile>* GameTilePool() const { return _gameTilePool.get(); }
    ComponentPool<GameTile>* DecoTilePool() const { return _decoTilePool.get(); }
    std::size_t TileVariantPoolCount() const { return _tileVariantPools.size(); }
    ComponentPool<GameTileVariant>* TileVariantPool(std::size_t index) const;
    ComponentPool<GameTilePathVariant>* TilePathVariantPool(std::size_t index) const;
    ComponentPool<GameTileDecoration>* DecorationPool(const std::string& key) const;
    // Scene objects created so far (a second board of one theme makes none).
    std::size_t CreatedObjectCount() const { return _createdObjects; }
    // Scene objects waiting; once a board is taken down, all that were created.
    std::size_t PooledObjectCount() const;

private:
    template <class T>
    T* Take(ComponentPool<T>& pool);
    template <class T>
    void Return(ComponentPool<T>* pool, T* instance);
    void ReturnTile(GameTile& tile, ComponentPool<GameTile>& pool);

    engine::Node* _holder = nullptr;
    std::unique_ptr<ComponentPool<GameTile>> _gameTilePool, _decoTilePool;
    std::vector<std::unique_ptr<ComponentPool<GameTileVariant>>> _tileVariantPools;
    std::vector<std::unique_ptr<ComponentPool<GameTilePathVariant>>> _tilePathVariantPools;
    std::unordered_map<std::string, std::unique_ptr<ComponentPool<GameTileDecoration>>> _tileDecorationPools;
    const ThemeData* _theme = nullptr;
    std::size_t _createdObjects = 0;
};

}  // namespace tuko
