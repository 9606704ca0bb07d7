#include "board/GameInterface.h"

#include <algorithm>
#include <cmath>

#include "board/GameTile.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/RandomSource.h"
#include "progression/LevelManager.h"
#include "progression/themes/AllowedRewardsData.h"
#include "progression/themes/ThemeData.h"
#include "progression/themes/ThemeManager.h"
#include "progression/themes/ThemeRewardData.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "ui/FitCanvasToCamera.h"

namespace tuko {
namespace {

const GameInterfaceSettings kDefaultSettings;

std::string PoolKeyOf(const GameTileDecoration& decorationTemplate) { return decorationTemplate.GetNode().Name() + "(Clone)"; }

}  // namespace

// Counted across every board interface, so a late callback never mistakes another board for its own.
std::uint64_t GameInterface::NextBoardGeneration()
{
    static std::uint64_t last = 0;
    return ++last;
}

const GameInterfaceSettings& GameInterface::Settings() const { return settings ? *settings : kDefaultSettings; }

void GameInterface::OnCreate()
{
    SceneSingleton::OnCreate();
    RequestUpdate(true);
}

void GameInterface::OnStart() { CreateTilePools(); }

void GameInterface::OnDestroy()
{
    _rotateSequence.Stop();
    _solvedAnimationSequence.Stop();
    KillHintLoops();
    if (_subscribed) {
        if (GameController* controller = GameController::Instance()) {
            controller->Solved.Unsubscribe(_solvedToken);
            controller->TileSwap.Unsubscribe(_swapToken);
        }
        _subscribed = false;
    }
    SceneSingleton::OnDestroy();
}

void GameInterface::CreateTilePools()
{
    if (_gameTilePool) {
        return;
    }
    const GameInterfaceSettings& s = Settings();
    if (!s.GameTileTemplate || !s.DecoTileTemplate) {
        engine::log::Error("GameInterface - the board tile and ring tile templates are missing");
        return;
    }
    _gameTilePool = std::make_unique<ComponentPool<GameTile>>(*s.GameTileTemplate);
    _decoTilePool = std::make_unique<ComponentPool<GameTile>>(*s.DecoTileTemplate);
    _poolHolder = &GetScene().CreateNode("Board Pool", &GetNode());
}

void GameInterface::ApplyTheme(const ThemeData* theme)
{
    if (!theme || theme == _currentThemeData) {
        return;
    }
    _currentThemeData = theme;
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
        _tileVariantPools.push_back(model ? std::make_unique<ComponentPool<GameTileVariant>>(*model) : nullptr);
    }
    for (GameTilePathVariant* model : theme->TilePathVariants()) {
        _tilePathVariantPools.push_back(model ? std::make_unique<ComponentPool<GameTilePathVariant>>(*model) : nullptr);
    }
}

void GameInterface::StartBoard()
{
    GameController* controller = GameController::Instance();
    if (!controller || !tileHolder) {
        engine::log::Error("GameInterface - no game controller or tile holder to build the board with");
        return;
    }
    CreateTilePools();
    if (!_gameTilePool) {
        return;
    }
    if (_teardown.Hiding()) {
        // The old tiles are still leaving: clear them away now; whoever waits for them is told.
        Stop(nullptr, false);
        if (_gameTileMap.Count() > 0) {
            return;  // one of them started this very board already
        }
    } else if (_gameTileMap.Count() > 0 || _decoTileMap.Count() > 0) {
        engine::log::Warning("GameInterface - a new board was started over a standing one; taking the old one down first");
        Stop(nullptr, false);
    }
    const GameInterfaceSettings& s = Settings();
    const LevelParameters& parameters = controller->Parameters();
    _boardGeneration = NextBoardGeneration();
    // Whatever flew over the last board is gone; confetti belongs to the solved wave alone.
    if (confetti) {
        confetti->Stop(true);
    }

    _activeTileSwaps = false;
    RandomSource rng(StringSeedHash(parameters.Seed));

    const ThemeData* theme = ThemeManager::Instance() ? ThemeManager::Instance()->ActiveTheme() : nullptr;
    ApplyTheme(theme ? theme : fallbackTheme);

    const std::int32_t rewardCount = rng.Next(3, 4);
    _activeRewards.clear();
    if (const AllowedRewardsData* allowed = CurrentAllowedRewards()) {
        _activeRewards = allowed->GetRandomEntries(rng, rewardCount);
    }

    _activeDecorationEntries.clear();
    if (_currentThemeData) {
        _activeDecorationEntries = _currentThemeData->DecorationEntries();
    }
    for (const ThemeRewardData* reward : _activeRewards) {
        if (reward && reward->Type() == ThemeRewardType::ExtraDecorations) {
            const auto& extra = reward->DecorationEntries();
            _activeDecorationEntries.insert(_activeDecorationEntries.end(), extra.begin(), extra.end());
        }
    }
    for (const ThemeDecorationEntry& entry : _activeDecorationEntries) {
        if (!entry.Template()) {
            continue;
        }
        const std::string key = PoolKeyOf(*entry.Template());
        if (!_tileDecorationPools.contains(key)) {
            // Pools hand out copies; the template itself is never changed through this.
            auto& original = const_cast<GameTileDecoration&>(*entry.Template());
            _tileDecorationPools.emplace(key, std::make_unique<ComponentPool<GameTileDecoration>>(original));
        }
    }

    if (fitToCamera) {
        fitToCamera->ScaleOffset = parameters.ScaleOffset;
    }

    const glm::vec2 offset = s.BoardOffset;
    if (boardCenter) {
        boardCenter->SetLocalPosition(glm::vec3(0.75f * offset.x, 0.0f, 1.7320508f * offset.y));
    }
    const std::int32_t columns = s.TileSize * parameters.Width;
    const std::int32_t rows = s.TileSize * (parameters.Height / 2);
    _tileOffset = glm::vec3(0.75f * offset.x - 0.75f * (static_cast<float>(columns) - parameters.WidthOffset), 0.0f,
                            1.7320508f * offset.y - 1.7320508f * (static_cast<float>(rows) - parameters.HeightOffset));
    tileHolder->SetLocalPosition(_tileOffset);

    // Looks of the ordinary tiles (neither end pieces nor locked), shuffled by the level's seed.
    const TileMap& tileMap = controller->GetTileMap();
    const auto count = static_cast<std::int32_t>(tileMap.Count());
    const std::int32_t ordinary = std::max(0, count - 2 * parameters.PathCount - parameters.LockedTileCount);
    const std::int32_t withoutEnds = count - 2 * parameters.PathCount;
    const auto c1 = static_cast<std::int32_t>(s.Variant1TilesPercentage * static_cast<float>(withoutEnds));
    const auto c2 = c1 + static_cast<std::int32_t>(s.Variant2TilesPercentage * static_cast<float>(withoutEnds));
    const auto c3 = c2 + static_cast<std::int32_t>(s.Variant3TilesPercentage * static_cast<float>(withoutEnds));
    std::vector<int> looks(static_cast<std::size_t>(ordinary), 0);
    for (std::int32_t i = 0; i < ordinary; ++i) {
        looks[static_cast<std::size_t>(i)] = i < c1 ? 2 : i < c2 ? 3 : i < c3 ? 4 : 0;
    }
    for (std::int32_t m = ordinary; m >= 2; --m) {
        std::swap(looks[static_cast<std::size_t>(rng.Next(m))], looks[static_cast<std::size_t>(m - 1)]);
    }

    _fullyShown = false;
    _goalsSet = {false, false, false};
    std::size_t nextLook = 0;
    std::int32_t j = 0;
    for (const auto& [coordinates, tile] : tileMap) {
        GameTile* gameTile = Take(*_gameTilePool);
        if (!gameTile) {
            return;
        }
        gameTile->modelSource = this;
        _gameTileMap.Set(coordinates, gameTile);
        engine::Node& node = gameTile->GetNode();
        node.SetParent(tileHolder, false);
        glm::vec3 position = CoordinatesToPosition(coordinates);
        if (tile->IsLocked) {
            position.y += s.LockedTileOffset;
        }
        node.SetLocalPosition(position);
        node.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        node.SetLocalScale(glm::vec3(1.0f));
        int look = 0;
        if (tile->IsLocked) {
            look = 1;
        } else if (tile->GoalValue == 0 && nextLook < looks.size()) {
            look = looks[nextLook++];
        }
        gameTile->Initialize(tile, look, &_goalsSet, rng);
        gameTile->ResetInitialPosition();
        if (j == count - 1) {
            _lastTile = gameTile;
            _lastTileToken = gameTile->SubscribeStateChanged(
                [this](Transitionable&, TransitionState state) { OnLastTileStateChanged(state); });
        }
        gameTile->Show(j);
        ++j;
    }

    BuildRings(rng);

    if (!_subscribed) {
        _solvedToken = controller->Solved.Subscribe([this] { OnGameSolved(); });
        _swapToken = controller->TileSwap.Subscribe(
            [this](Tile* first, Tile* second, bool userInitiated) { OnTileSwap(first, second, userInitiated); });
        _subscribed = true;
    }

    BuildExtras(rng);
}

const AllowedRewardsData* GameInterface::CurrentAllowedRewards() const
{
    if (const LevelManager* levels = LevelManager::Instance()) {
        const WorldInstance* world = levels->CurrentWorld();
        return world && world->World ? world->World->AllowedRewards : nullptr;
    }
    return fallbackRewards;
}

void GameInterface::OnLastTileStateChanged(TransitionState state)
{
    if (state != TransitionState::ShowFinish) {
        return;
    }
    if (_lastTile) {
        _lastTile->UnsubscribeStateChanged(_lastTileToken);
        _lastTile = nullptr;
    }
    _fullyShown = true;
    if (GameController* controller = GameController::Instance()) {
        controller->StartTimer();
    }
    Started.Raise();
}

GameTileVariant* GameInterface::GetGameTileVariantInstance(TileVariant variant)
{
    const auto index = static_cast<std::size_t>(variant);
    if (index >= _tileVariantPools.size() || !_tileVariantPools[index]) {
        engine::log::Error(std::string("GameInterface - the theme has no model for ") + TileVariantName(variant));
        return nullptr;
    }
    return Take(*_tileVariantPools[index]);
}

GameTilePathVariant* GameInterface::GetGameTilePathVariantInstance(TilePathVariant variant)
{
    const auto index = static_cast<std::size_t>(variant);
    if (index >= _tilePathVariantPools.size() || !_tilePathVariantPools[index]) {
        engine::log::Error(std::string("GameInterface - the theme has no model for ") + TilePathVariantName(variant));
        return nullptr;
    }
    return Take(*_tilePathVariantPools[index]);
}

std::vector<GameTileDecoration*> GameInterface::GetGameTileDecorations(std::int32_t size, RandomSource& rng)
{
    std::vector<GameTileDecoration*> result;
    std::int32_t remaining = size;
    while (remaining > 0) {
        GameTileDecoration* decoration = nullptr;
        if (TryGetDecoration(rng, remaining, decoration)) {
            result.push_back(decoration);
        }
    }
    return result;
}

bool GameInterface::TryGetDecoration(RandomSource& rng, std::int32_t& size, GameTileDecoration*& decoration)
{
    decoration = nullptr;
    const float noDecoration = _currentThemeData ? _currentThemeData->NoDecorationWeight() : 0.0f;
    _decorationCandidates.clear();
    float total = noDecoration;
    for (const ThemeDecorationEntry& entry : _activeDecorationEntries) {
        if (entry.Template() && entry.Template()->Size() <= size) {
            _decorationCandidates.push_back(entry);
            total += entry.Weight();
        }
    }
    const double x = static_cast<double>(total) * rng.NextDouble();
    if (x > static_cast<double>(noDecoration)) {
        float acc = noDecoration;
        for (const ThemeDecorationEntry& entry : _decorationCandidates) {
            acc += entry.Weight();
            if (x <= static_cast<double>(acc)) {
                const auto pool = _tileDecorationPools.find(PoolKeyOf(*entry.Template()));
                if (pool != _tileDecorationPools.end()) {
                    decoration = Take(*pool->second);
                }
                size -= entry.Template()->Size();
                return decoration != nullptr;
            }
        }
    }
    size -= 1;
    return false;
}

glm::vec3 GameInterface::CoordinatesToPosition(HexCoordinates c) const
{
    const Vector3 p = HexCoordinates::CoordinatesToPosition3D(c);
    return glm::vec3(p.x, p.y, p.z) * static_cast<float>(Settings().TileSize);
}

bool GameInterface::TryGetTile(HexCoordinates c, GameTile*& tile) const { return _gameTileMap.TryGet(c, tile); }

GameTile* GameInterface::GetTileClosestTo(const glm::vec3& worldPosition) const
{
    GameTile* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& [coordinates, tile] : _gameTileMap) {
        const glm::vec3 d = tile->GetNode().Position() - worldPosition;
        const float distance = glm::dot(d, d);
        if (!best || distance < bestDistance) {
            best = tile;
            bestDistance = distance;
        }
    }
    return best;
}

std::size_t GameInterface::PooledObjectCount() const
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

ComponentPool<GameTileDecoration>* GameInterface::DecorationPool(const std::string& key) const
{
    const auto it = _tileDecorationPools.find(key);
    return it == _tileDecorationPools.end() ? nullptr : it->second.get();
}

}  // namespace tuko
