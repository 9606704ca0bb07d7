/*
 * Lends out the scene objects of a board and takes them back, so that a later board can reuse
 * them. CreateTilePools has to succeed first, then UseTheme builds the model pools and
 * AddDecorationPools the decoration pools; the take methods draw on these. Tile and path models
 * are found by their variant's number, decorations by their node's name. Everything taken ends in
 * one shared return step, which parks the object under the holder node or destroys it when no pool
 * fits.
 */
#include "board/BoardPools.h"

#include "board/GameInterfaceSettings.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "progression/themes/ThemeData.h"

namespace tuko {
namespace {

// The name every copy of the template carries, so a decoration finds its way home by its name.
std::string PoolKeyOf(const GameTileDecoration& decorationTemplate) { return decorationTemplate.GetNode().Name() + "(Clone)"; }

// Gives null both for an index past the end and for a slot the theme left empty, so callers need
// one check only.
template <class T>
ComponentPool<T>* At(const std::vector<std::unique_ptr<ComponentPool<T>>>& pools, std::size_t index)
{
    return index < pools.size() ? pools[index].get() : nullptr;
}

}  // namespace

template <class T>
T* BoardPools::Take(ComponentPool<T>& pool)
{
    // Has to be read before GetInstance: an empty pool means the instance handed out is a new one.
    if (pool.Count() == 0) {
        ++_createdObjects;
    }
    return pool.GetInstance();
}

template <class T>
void BoardPools::Return(ComponentPool<T>* pool, T* instance)
{
    if (!instance) {
        return;
    }
    engine::Node& node = instance->GetNode();
    // A tween still running would go on moving the object while it waits, or act on a node about
    // to be destroyed.
    engine::KillTweensOf(node);
    if (!pool) {
        node.GetScene().Destroy(node);
        return;
    }
    node.SetParent(_holder, false);
    pool->ReturnInstance(instance);
}

bool BoardPools::CreateTilePools(const GameInterfaceSettings& settings, engine::Node& owner)
{
    // The board tile pool doubles as the mark that setup is done. Both templates are checked
    // before either pool is made, so one pool never exists without the other.
    if (_gameTilePool) {
        return true;
    }
    if (!settings.GameTileTemplate || !settings.DecoTileTemplate) {
        engine::log::Error("GameInterface - the board tile and ring tile templates are missing");
        return false;
    }
    _gameTilePool = std::make_unique<ComponentPool<GameTile>>(*settings.GameTileTemplate);
    _decoTilePool = std::make_unique<ComponentPool<GameTile>>(*settings.DecoTileTemplate);
    _holder = &owner.GetScene().CreateNode("Board Pool", &owner);
    return true;
}

// Themes are compared by address, and null keeps the current one. Hand the old theme's models back
// before a change: a return looks only at the variant's number and would put them among the new
// theme's. Decoration pools go too, so AddDecorationPools has to follow.
void BoardPools::UseTheme(const ThemeData* theme)
{
    if (!theme || theme == _theme) {
        return;
    }
    _theme = theme;
    for (auto& pool : _tileVariantPools) {
        if (pool) {
            pool->ClearInstances();
        }
    }
    for (auto& pool : _tilePathVariantPools) {
        if (pool) {
            pool->ClearInstances();
        }
    }
    for (auto& [key, pool] : _tileDecorationPools) {
        pool->ClearInstances();
    }
    _tileVariantPools.clear();
    _tilePathVariantPools.clear();
    _tileDecorationPools.clear();
    for (GameTileVariant* model : theme->TileVariants()) {
        // A missing model still takes a slot, which keeps index and variant in step: with models
        // A, null, C, variant 2 still finds C.
        _tileVariantPools.push_back(model ? std::make_unique<ComponentPool<GameTileVariant>>(*model) : nullptr);
    }
    for (GameTilePathVariant* model : theme->TilePathVariants()) {
        _tilePathVariantPools.push_back(model ? std::make_unique<ComponentPool<GameTilePathVariant>>(*model) : nullptr);
    }
}

void BoardPools::AddDecorationPools(const std::vector<ThemeDecorationEntry>& entries)
{
    for (const ThemeDecorationEntry& entry : entries) {
        if (!entry.Template()) {
            continue;
        }
        const std::string key = PoolKeyOf(*entry.Template());
        // Templates of the same name share one pool, which copies whichever came first.
        if (!_tileDecorationPools.contains(key)) {
            // Pools hand out copies; the template itself is never changed through this.
            auto& original = const_cast<GameTileDecoration&>(*entry.Template());
            _tileDecorationPools.emplace(key, std::make_unique<ComponentPool<GameTileDecoration>>(original));
        }
    }
}

// Needs CreateTilePools to have returned true, as the pool is dereferenced unchecked; the same
// holds for ring tiles.
GameTile* BoardPools::TakeBoardTile() { return Take(*_gameTilePool); }

GameTile* BoardPools::TakeRingTile() { return Take(*_decoTilePool); }

GameTileVariant* BoardPools::TakeTileModel(TileVariant variant)
{
    ComponentPool<GameTileVariant>* pool = At(_tileVariantPools, static_cast<std::size_t>(variant));
    if (!pool) {
        engine::log::Error(std::string("GameInterface - the theme has no model for ") + TileVariantName(variant));
        return nullptr;
    }
    return Take(*pool);
}

GameTilePathVariant* BoardPools::TakePathModel(TilePathVariant variant)
{
    ComponentPool<GameTilePathVariant>* pool = At(_tilePathVariantPools, static_cast<std::size_t>(variant));
    if (!pool) {
        engine::log::Error(std::string("GameInterface - the theme has no model for ") + TilePathVariantName(variant));
        return nullptr;
    }
    return Take(*pool);
}

GameTileDecoration* BoardPools::TakeDecoration(const GameTileDecoration& decorationTemplate)
{
    ComponentPool<GameTileDecoration>* pool = DecorationPool(PoolKeyOf(decorationTemplate));
    return pool ? Take(*pool) : nullptr;
}

// Reads the instances and variants off the tile, so it belongs before ReturnTile, which clears it.
// The tile's own pointers are not reset here.
void BoardPools::ReturnModels(GameTile& tile)
{
    if (tile.Path2Instance()) {
        Return(At(_tilePathVariantPools, static_cast<std::size_t>(tile.Path2Variant())), tile.Path2Instance());
    }
    if (tile.Path3Instance()) {
        Return(At(_tilePathVariantPools, static_cast<std::size_t>(tile.Path3Variant())), tile.Path3Instance());
    }
    for (GameTileDecoration* decoration : tile.Decorations()) {
        // A copy of "Palm" is named "Palm(Clone)", which is its pool's key; a decoration renamed
        // while in use would find no pool and be destroyed.
        Return(DecorationPool(decoration->GetNode().Name()), decoration);
    }
    ReturnTileModel(tile);
}

void BoardPools::ReturnTileModel(GameTile& tile)
{
    if (tile.TileInstance()) {
        Return(At(_tileVariantPools, static_cast<std::size_t>(tile.GetTileVariant())), tile.TileInstance());
    }
}

// The caller picks the pool, and nothing checks that the tile came from it.
void BoardPools::ReturnTile(GameTile& tile, ComponentPool<GameTile>& pool)
{
    tile.Clear();
    // Back hidden, so the next board's show starts from the hidden pose.
    if (tile.State() != TransitionState::HideFinish) {
        tile.HideInstant();
    }
    Return(&pool, &tile);
}

ComponentPool<GameTileVariant>* BoardPools::TileVariantPool(std::size_t index) const { return At(_tileVariantPools, index); }

ComponentPool<GameTilePathVariant>* BoardPools::TilePathVariantPool(std::size_t index) const
{
    return At(_tilePathVariantPools, index);
}

ComponentPool<GameTileDecoration>* BoardPools::DecorationPool(const std::string& key) const
{
    const auto it = _tileDecorationPools.find(key);
    return it == _tileDecorationPools.end() ? nullptr : it->second.get();
}

// Counts waiting objects only: with five created and two still on a board, it gives three.
// UseTheme drops pools without lowering the created count, so the two totals can differ after a
// theme change.
std::size_t BoardPools::PooledObjectCount() const
{
    std::size_t count = (_gameTilePool ? _gameTilePool->Count() : 0) + (_decoTilePool ? _decoTilePool->Count() : 0);
    for (const auto& pool : _tileVariantPools) {
        count += pool ? pool->Count() : 0;
    }
    for (const auto& pool : _tilePathVariantPools) {
        count += pool ? pool->Count() : 0;
    }
    for (const auto& [key, pool] : _tileDecorationPools) {
        count += pool->Count();
    }
    return count;
}

}  // namespace tuko
