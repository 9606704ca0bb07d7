#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "board/BoardBuilder.h"
#include "board/BoardHints.h"
#include "board/BoardPicking.h"
#include "board/BoardPools.h"
#include "board/BoardSurroundings.h"
#include "board/BoardTeardown.h"
#include "board/BoardView.h"
#include "board/BoardZoom.h"
#include "board/DecorationDraw.h"
#include "board/GameInterfaceSettings.h"
#include "board/GameTile.h"
#include "board/ITileModelSource.h"
#include "board/IWorldAgentHost.h"
#include "board/SolvedWave.h"
#include "board/StandingBoard.h"
#include "engine/core/Event.h"
#include "foundation/ComponentPool.h"
#include "foundation/HexCoordinates.h"
#include "foundation/SceneSingleton.h"
#include "puzzle/HexMap.h"
#include "ui/TransitionState.h"

namespace tuko {

struct AllowedRewardsData;
class FitCanvasToCamera;
class GameController;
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
// the solved wave, and hands every pooled object back when the board is taken down. The work
// is done by one piece per job; this is the scene's one board, which wires them together.
class GameInterface : public SceneSingleton<GameInterface>, public ITileModelSource {
public:
    // --- scene references ---
    engine::Camera* worldCamera = nullptr;
    FitCanvasToCamera* fitToCamera = nullptr;
    engine::ParticleSystem* confetti = nullptr;
    engine::Node* tileHolder = nullptr;
    engine::Node* boardCenter = nullptr;
    engine::MeshRenderer* tileSelector = nullptr;
    // Outlines of the hinted pair, off while no hint shows.
    std::array<engine::MeshRenderer*, 2> hintMarkers{};
    engine::Node* rotateHolder = nullptr;
    engine::Node* cameraHolder = nullptr;
    // The camera holder's rest pose under the rig: local position zero, pitched down this many
    // degrees. The stage builds it so, Stop brings it back, and the victory camera must agree.
    static constexpr float CameraRestPitch = 55.0f;
    const GameInterfaceSettings* settings = nullptr;
    // The theme when no theme manager runs (tools, tests).
    const ThemeData* fallbackTheme = nullptr;
    // The rewards when no level manager runs (tools, tests); with one, boards draw from the
    // allowed rewards of its current world and this is not read.
    const AllowedRewardsData* fallbackRewards = nullptr;
    // Drives the creatures of WorldAgents rewards; without one they are left out of sight.
    IWorldAgentHost* worldAgents = nullptr;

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
    const HexMap<GameTile*>& GameTileMap() const { return _standing.tiles; }
    const glm::vec3& TileOffset() const { return _standing.tileOffset; }
    bool FullyShown() const { return _standing.fullyShown; }
    const std::vector<const ThemeRewardData*>& ActiveRewards() const { return _builder.Rewards(); }
    const ThemeData* CurrentThemeData() const { return _pools.Theme(); }

    // --- surroundings ---
    const std::vector<HexCoordinates>& GetEdgeCoordinates(int ring) const;
    std::vector<HexCoordinates> GetOuterEdgeCoordinates() const;
    const HexMap<GameTile*>& DecoTileMap() const { return _surroundings.DecoTileMap(); }
    const HexMap<WorldStaticObject*>& ThemeObjectMap() const { return _surroundings.ThemeObjectMap(); }
    const std::vector<WorldStaticObject*>& ThemeObjects() const { return _surroundings.ThemeObjects(); }

    // --- interaction ---
    // A press at a screen point (pixels, origin bottom-left). allowed limits the cells that may
    // be picked (the tutorial). Returns the pressed tile, or null when the press was ignored.
    GameTile* ProcessPress(glm::vec2 screenPoint, std::optional<std::span<const HexCoordinates>> allowed = std::nullopt);
    // A press on this tile, as if the pointer had hit it.
    GameTile* ProcessPressOn(GameTile& tile, std::optional<std::span<const HexCoordinates>> allowed = std::nullopt);
    void ProcessDragBegin(glm::vec2 delta);
    void ProcessDrag(glm::vec2 delta);
    void ProcessDragEnd(glm::vec2 delta);
    void SpinCamera(float velocity, float drag);
    BoardZoom& Zoom() { return _zoom; }
    void ShowHint();
    void PunchHintedTiles(GameTile* tile, float delay);
    void OnTileSwap(Tile* first, Tile* second, bool userInitiated);
    void OnGameSolved();
    // Takes the board down; callback runs when everything is back in its pool.
    void Stop(std::function<void()> callback, bool animate);

    GameTile* SelectedTile() const { return _standing.selected; }
    GameTile* FirstHintedTile() const { return _hints.First(); }
    GameTile* SecondHintedTile() const { return _hints.Second(); }
    bool IsSwapping() const { return _standing.swapping; }
    bool IsSpinning() const { return _view.IsSpinning(); }
    bool IsSolvedAnimationRunning() const { return _wave.Running(); }
    bool IsTearingDown() const { return _teardown.Hiding(); }

    // --- pools (tests and benchmarks look at what was made) ---
    ComponentPool<GameTile>* GameTilePool() const { return _pools.GameTilePool(); }
    ComponentPool<GameTile>* DecoTilePool() const { return _pools.DecoTilePool(); }
    std::size_t TileVariantPoolCount() const { return _pools.TileVariantPoolCount(); }
    ComponentPool<GameTileVariant>* TileVariantPool(int index) const { return _pools.TileVariantPool(static_cast<std::size_t>(index)); }
    ComponentPool<GameTilePathVariant>* TilePathVariantPool(int index) const
    {
        return _pools.TilePathVariantPool(static_cast<std::size_t>(index));
    }
    ComponentPool<GameTileDecoration>* DecorationPool(const std::string& key) const { return _pools.DecorationPool(key); }
    // Scene objects created by the pools so far (a second board of one theme makes none).
    std::size_t CreatedObjectCount() const { return _pools.CreatedObjectCount(); }
    // Scene objects waiting in the pools; once a board is taken down, all that were created.
    std::size_t PooledObjectCount() const { return _pools.PooledObjectCount(); }

    // --- for the board's own pieces ---
    const GameInterfaceSettings& Settings() const;
    // Every sound effect goes out to the audio event player and to SoundRequested.
    void PlaySound(std::string_view id);

protected:
    void OnCreate() override;
    // Before the first frame: the tile pools.
    void OnStart() override;
    void OnUpdate(float deltaTime) override;
    void OnDestroy() override;

private:
    void OnLastTileStateChanged(TransitionState state);
    void StopWatchingLastTile();
    void SubscribeToController(GameController& controller);
    void UnsubscribeFromController();
    void Cleanup();

    StandingBoard _standing;
    BoardPools _pools;
    DecorationDraw _decorations{_pools};
    BoardBuilder _builder{*this, _pools, _decorations, _standing};
    BoardSurroundings _surroundings{*this, _pools};
    BoardHints _hints{*this, _standing};
    BoardPicking _picking{*this, _standing, _pools, _hints};
    BoardView _view{*this};
    BoardZoom _zoom{*this};
    SolvedWave _wave{*this, _standing};
    BoardTeardown _teardown;

    GameTile* _lastTile = nullptr;
    std::uint32_t _lastTileToken = 0;
    bool _subscribed = false;
    std::uint32_t _solvedToken = 0, _swapToken = 0;
};

}  // namespace tuko
