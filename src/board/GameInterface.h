#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "board/BoardTeardown.h"
#include "board/GameInterfaceSettings.h"
#include "board/GameTile.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/ITileModelSource.h"
#include "engine/core/Event.h"
#include "engine/core/Sequencer.h"
#include "engine/tween/Tweens.h"
#include "foundation/ComponentPool.h"
#include "foundation/HexCoordinates.h"
#include "foundation/SceneSingleton.h"
#include "puzzle/HexMap.h"
#include "progression/themes/ThemeDecorationEntry.h"
#include "ui/TransitionState.h"

namespace tuko {

struct AllowedRewardsData;
class FitCanvasToCamera;
class GameTile;
class GameTileDecoration;
class GameTilePathVariant;
class GameTileVariant;
class RandomSource;
class Tile;
class WorldStaticObject;
struct ThemeData;
struct ThemeRewardData;

namespace engine {
class Camera;
class MeshRenderer;
class Node;
class ParticleSystem;
}  // namespace engine

// The island on screen. Builds the board tiles, the rings around them and the drawn rewards
// from the controller's puzzle (everything seeded by the level, so a level always looks the
// same), turns presses into picks and swaps and drags into a turning view, shows hints, plays
// the solved wave, and hands every pooled object back when the board is taken down.
class GameInterface : public SceneSingleton<GameInterface>, public ITileModelSource {
public:
    // --- scene references ---
    engine::Camera* worldCamera = nullptr;
    FitCanvasToCamera* fitToCamera = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Node* tileHolder = nullptr;
    engine::Node* boardCenter = nullptr;
    engine::MeshRenderer* tileSelector = nullptr;
    engine::Node* rotateHolder = nullptr;
    engine::Node* cameraHolder = nullptr;
    const GameInterfaceSettings* settings = nullptr;
    // The theme when no theme manager runs (tools, tests).
    const ThemeData* fallbackTheme = nullptr;
    // The rewards when no level manager runs (tools, tests); with one, boards draw from the
    // allowed rewards of its current world and this is not read.
    const AllowedRewardsData* fallbackRewards = nullptr;

    // --- events ---
    engine::Event<> Started;
    engine::Event<GameTile*, bool> TilePressed;
    engine::Event<GameTile*> TileSelected;
    engine::Event<GameTile*> TileDeselected;
    engine::Event<GameTile*, GameTile*> TilesSwapping;
    engine::Event<> Finished;
    // Every sound effect the board asks for, by event id (also sent to the audio event player).
    engine::Event<std::string_view> SoundRequested;

    // --- construction ---
    // Builds and shows the board of the controller's current puzzle (the game screen calls it
    // when it starts showing, after the controller has prepared the puzzle).
    void StartBoard();
    GameTileVariant* GetGameTileVariantInstance(TileVariant variant) override;
    GameTilePathVariant* GetGameTilePathVariantInstance(TilePathVariant variant) override;
    std::vector<GameTileDecoration*> GetGameTileDecorations(std::int32_t size, RandomSource& rng) override;
    bool TryGetDecoration(RandomSource& rng, std::int32_t& size, GameTileDecoration*& decoration);
    glm::vec3 CoordinatesToPosition(HexCoordinates c) const;
    bool TryGetTile(HexCoordinates c, GameTile*& tile) const;
    GameTile* GetTileClosestTo(const glm::vec3& worldPosition) const;
    const HexMap<GameTile*>& GameTileMap() const { return _gameTileMap; }
    const glm::vec3& TileOffset() const { return _tileOffset; }
    bool FullyShown() const { return _fullyShown; }
    const std::vector<const ThemeRewardData*>& ActiveRewards() const { return _activeRewards; }
    const ThemeData* CurrentThemeData() const { return _currentThemeData; }

    // --- surroundings ---
    const std::vector<HexCoordinates>& GetEdgeCoordinates(int ring) const;
    std::vector<HexCoordinates> GetOuterEdgeCoordinates() const;
    const HexMap<GameTile*>& DecoTileMap() const { return _decoTileMap; }
    const HexMap<WorldStaticObject*>& ThemeObjectMap() const { return _themeObjectMap; }
    const std::vector<WorldStaticObject*>& ThemeObjects() const { return _themeObjects; }

    // --- interaction ---
    // A press at a screen point (pixels, origin bottom-left). allowed limits the cells that may
    // be picked (the tutorial). Returns the pressed tile, or null when the press was ignored.
    GameTile* ProcessPress(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed = std::nullopt);
    void ProcessDragBegin(glm::vec2 delta);
    void ProcessDrag(glm::vec2 delta);
    void ProcessDragEnd(glm::vec2 delta);
    void SpinCamera(float velocity, float drag);
    void ShowHint();
    void PunchHintedTiles(GameTile* tile, float delay);
    void OnTileSwap(Tile* first, Tile* second, bool userInitiated);
    void OnGameSolved();
    // Takes the board down; callback runs when everything is back in its pool.
    void Stop(std::function<void()> callback, bool animate);

    GameTile* SelectedTile() const { return _selectedTile; }
    GameTile* FirstHintedTile() const { return _firstHintedTile; }
    GameTile* SecondHintedTile() const { return _secondHintedTile; }
    bool IsSwapping() const { return _activeTileSwaps; }
    bool IsSpinning() const { return _rotateSequence.Running(); }
    bool IsSolvedAnimationRunning() const { return _solvedAnimationSequence.Running(); }
    bool IsTearingDown() const { return _teardown.Hiding(); }

    // --- pools (tests and benchmarks look at what was made) ---
    ComponentPool<GameTile>* GameTilePool() const { return _gameTilePool.get(); }
    ComponentPool<GameTile>* DecoTilePool() const { return _decoTilePool.get(); }
    std::size_t TileVariantPoolCount() const { return _tileVariantPools.size(); }
    ComponentPool<GameTileVariant>* TileVariantPool(int index) const { return _tileVariantPools[static_cast<std::size_t>(index)].get(); }
    ComponentPool<GameTilePathVariant>* TilePathVariantPool(int index) const
    {
        return _tilePathVariantPools[static_cast<std::size_t>(index)].get();
    }
    ComponentPool<GameTileDecoration>* DecorationPool(const std::string& key) const;
    // Scene objects created by the pools so far (a second board of one theme makes none).
    std::size_t CreatedObjectCount() const { return _createdObjects; }
    // Scene objects waiting in the pools; once a board is taken down, all that were created.
    std::size_t PooledObjectCount() const;

protected:
    void OnCreate() override;
    // Before the first frame: the tile pools.
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    void CreateTilePools();
    const AllowedRewardsData* CurrentAllowedRewards() const;
    static std::uint64_t NextBoardGeneration();
    void ApplyTheme(const ThemeData* theme);
    void BuildRings(RandomSource& rng);
    void BuildExtras(RandomSource& rng);
    void OnLastTileStateChanged(TransitionState state);
    void PlaySound(std::string_view id);
    void DropSelection(bool raiseEvent);
    void CheckWaterways(GameTile* a, GameTile* b);
    void LockTile(GameTile* tile);
    void KillHintLoops();
    void RotateView(float degrees);
    engine::Sequence Spin(float velocity, float drag);
    engine::Sequence SolvedAnimation();
    void Cleanup();
    void ReturnModels(GameTile& tile);
    void ReturnToPool(GameTile& tile, ComponentPool<GameTile>& pool);
    template <class T>
    void ReturnInstance(ComponentPool<T>* pool, T* instance);
    const GameInterfaceSettings& Settings() const;
    template <class T>
    T* Take(ComponentPool<T>& pool);

    std::unique_ptr<ComponentPool<GameTile>> _gameTilePool, _decoTilePool;
    std::vector<std::unique_ptr<ComponentPool<GameTileVariant>>> _tileVariantPools;
    std::vector<std::unique_ptr<ComponentPool<GameTilePathVariant>>> _tilePathVariantPools;
    std::unordered_map<std::string, std::unique_ptr<ComponentPool<GameTileDecoration>>> _tileDecorationPools;
    HexMap<GameTile*> _gameTileMap;
    HexMap<GameTile*> _decoTileMap;
    std::vector<std::vector<HexCoordinates>> _edgeCoordinates;
    std::vector<WorldStaticObject*> _themeObjects;
    std::vector<engine::Node*> _themeAgents;
    std::vector<engine::ParticleSystem*> _themeParticles;
    std::vector<engine::Node*> _themeParticleRoots;
    HexMap<WorldStaticObject*> _themeObjectMap;
    std::vector<std::unique_ptr<Tile>> _ringModelTiles;
    // Returned pooled objects wait here, out of the island's hierarchy.
    engine::Node* _poolHolder = nullptr;
    std::vector<const ThemeRewardData*> _activeRewards;
    std::vector<ThemeDecorationEntry> _activeDecorationEntries;
    std::vector<ThemeDecorationEntry> _decorationCandidates;
    bool _fullyShown = false;
    const ThemeData* _currentThemeData = nullptr;
    glm::vec3 _tileOffset{0.0f};
    std::array<bool, 3> _goalsSet{};
    std::size_t _createdObjects = 0;
    // Names the board standing now; a new one is drawn when a board is built and when one is
    // taken down, so swap ends, locks and the solved wave that outlive their board stay idle.
    std::uint64_t _boardGeneration = 0;

    GameTile* _lastTile = nullptr;
    std::uint32_t _lastTileToken = 0;
    BoardTeardown _teardown;
    bool _subscribed = false;
    std::uint32_t _solvedToken = 0, _swapToken = 0;

    GameTile* _selectedTile = nullptr;
    bool _activeTileSwaps = false;
    GameTile* _firstHintedTile = nullptr;
    GameTile* _secondHintedTile = nullptr;
    engine::TweenSequence _firstTileHintSequence, _secondTileHintSequence;
    bool _listenForDragEnd = false;
    engine::SequenceHandle _rotateSequence;
    engine::SequenceHandle _solvedAnimationSequence;
};

template <class T>
inline T* GameInterface::Take(ComponentPool<T>& pool)
{
    if (pool.Count() == 0) {
        ++_createdObjects;
    }
    return pool.GetInstance();
}

template <class T>
inline void GameInterface::ReturnInstance(ComponentPool<T>* pool, T* instance)
{
    if (!instance) {
        return;
    }
    engine::Node& node = instance->GetNode();
    engine::KillTweensOf(node);
    if (!pool) {
        GetScene().Destroy(node);
        return;
    }
    node.SetParent(_poolHolder, false);
    pool->ReturnInstance(instance);
}

}  // namespace tuko
