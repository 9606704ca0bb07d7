#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "board/GameTileSettings.h"
#include "board/TilePathVariant.h"
#include "board/TileVariant.h"
#include "engine/core/Sequencer.h"
#include "engine/tween/Tweens.h"
#include "ui/SpatialTransitionable.h"

namespace tuko {

class GameTileDecoration;
class GameTilePathVariant;
class GameTileVariant;
class ITileModelSource;
class RandomSource;
class Tile;

namespace engine {
class MeshRenderer;
}

// One hexagon of the island: the puzzle tile it shows, the models that show it, and its own
// motions (pick, float, release, refusal shake, the two halves of a swap, the content bounce,
// the locked look, the tutorial's highlight). Shown and hidden by its spatial effect.
//
// IsTweening is true while rising, descending, travelling, diving or shaking; the board
// ignores presses on such a tile. The highlight pulse and the content bounce leave it alone.
class GameTile : public engine::Cloneable<GameTile, SpatialTransitionable> {
public:
    using SwapCallback = std::function<void()>;

    GameTile() = default;
    GameTile(const GameTileSettings* tileSettings, const SpatialTransitionableSettings* showSettings)
    {
        _settings = tileSettings;
        settings = showSettings;
    }

    // The board's pools; set by the board before Initialize.
    ITileModelSource* modelSource = nullptr;

    // The show effect's own set-up stays callable beside the tile's.
    using SpatialTransitionable::Initialize;
    // Builds the look. goalsSet is the board's three end-art flags, null for ring tiles (no
    // decorations, and end art is never met there).
    void Initialize(Tile* tile, int variant, std::array<bool, 3>* goalsSet, RandomSource& rng);
    // The current pose becomes the pose the next show ends in.
    void ResetInitialPosition() { Reinitialize(); }

    void Select();
    void Deselect();
    void Shake();
    // A ring tile's answer to a press: it dips a little and comes back.
    void Nudge();
    // position is a point of the board plane (x, z) in the tile holder's space.
    void SwapTowards(glm::vec2 position, SwapCallback onSwapComplete);
    void SinkTowards(glm::vec2 position, SwapCallback onSwapComplete);
    void PunchTileContent(float delay);
    void Highlight(bool value);
    // Replaces the tile model (the caller returned the old one to its pool); the turn carries over.
    void Lock(GameTileVariant* variant);
    // Forgets the models (they are returned to their pools by the board first).
    void Clear();

    bool IsTweening() const { return _isTweening; }
    Tile* GetTile() const { return _tile; }
    TileVariant GetTileVariant() const { return _tileVariant; }
    void SetTileVariant(TileVariant variant) { _tileVariant = variant; }
    TilePathVariant Path2Variant() const { return _path2Variant; }
    TilePathVariant Path3Variant() const { return _path3Variant; }
    GameTileVariant* TileInstance() const { return _tileInstance; }
    GameTilePathVariant* Path2Instance() const { return _path2Instance; }
    GameTilePathVariant* Path3Instance() const { return _path3Instance; }
    const std::vector<GameTileDecoration*>& Decorations() const { return _decorations; }
    const GameTileSettings& TileSettings() const;
    bool IsFloating() const { return _floatyTween.IsActive(); }
    bool IsHighlightPulsing() const { return _highlightSequence.Running(); }

    // Templates copy the settings; motions, models and callbacks belong to each copy.
    GameTile(const GameTile& other);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnTileSelected();
    void StopFloaty();
    // Ends the rise, descent or travel under way so that a new motion owns the tile's height.
    void KillMotion();
    void AddContentRenderers(engine::Node& node);
    void PlaceDecorationRun(int size, int endSide, RandomSource& rng);
    void RefreshRenderers();
    std::vector<engine::MeshRenderer*> HighlightRenderers() const;
    engine::Sequence HighlightPulse(std::vector<engine::MeshRenderer*> renderers);

    const GameTileSettings* _settings = nullptr;
    std::vector<engine::MeshRenderer*> _contentRenderers;
    std::vector<glm::vec3> _contentPositions;
    engine::TweenHandle _floatyTween;
    engine::TweenHandle _moveTween;
    engine::TweenHandle _scaleTween;
    std::function<void()> _onTileSelected;
    std::function<void()> _onTweenComplete;
    bool _doTheFloaty = false;
    bool _isTweening = false;
    Tile* _tile = nullptr;
    TileVariant _tileVariant = TileVariant::Empty;
    TilePathVariant _path2Variant = TilePathVariant::Path2_Straight;
    TilePathVariant _path3Variant = TilePathVariant::Path3_Straight;
    GameTileVariant* _tileInstance = nullptr;
    GameTilePathVariant* _path2Instance = nullptr;
    GameTilePathVariant* _path3Instance = nullptr;
    std::vector<GameTileDecoration*> _decorations;
    engine::SequenceHandle _highlightSequence;
    std::vector<engine::MeshRenderer*> _highlightRenderers;
};

}  // namespace tuko
