#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "board/TileAgentSettings.h"
#include "engine/scene/Component.h"

namespace tuko {

class GameTilePath;

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

// A creature that swims one waterway: along its route of water pieces from the start tile,
// fading out near the route's end and starting over. A route change that alters the stretch
// it has already swum sends it back to the start; one that only changes what lies ahead lets
// it swim on.
//
// The controller moves it every frame (UpdateAgent) and then runs its fades (UpdateReset);
// pace is 8 while the puzzle is solved, else 1.
class TileAgent : public engine::Cloneable<TileAgent> {
public:
    // Where a reset puts the creature on the route's first piece: out of the pool, at its mouth.
    static constexpr float StartProgress = 0.66f;

    TileAgent() = default;
    explicit TileAgent(TileAgentSettings settings) : _settings(std::move(settings)) {}
    // Copies the tuning and the body and trail it points at, not the swim.
    TileAgent(const TileAgent& other);

    // Switches the creature on for a board (or off): either way it is invisible, without a
    // route, until its first route fades it in.
    void SetActive(bool value);
    // A route of one piece or none counts as no route.
    void SetPath(std::span<GameTilePath* const> route);
    void UpdateAgent(float deltaTime, float pace);
    void UpdateReset(float deltaTime, float pace);

    const TileAgentSettings& Settings() const { return _settings; }
    bool IsActive() const { return _isActive; }
    bool IsResetting() const { return _isResetting; }
    bool IsMovementBlocked() const { return _blockMovement; }
    bool IsFlipped() const { return _flip; }
    const std::vector<GameTilePath*>& CurrentPath() const { return _currentPath; }
    std::int32_t CurrentPathIndex() const { return _currentPathIndex; }
    float TileProgress() const { return _tileProgress; }
    engine::MeshRenderer* Renderer() const { return _renderer; }
    // The fade's opacity, 1 when no fade has written one.
    float Opacity() const;

    // The trail behind the creature; found below the agent on creation when not set.
    engine::ParticleSystem* partikkelSistum = nullptr;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnCreate() override;

private:
    enum class Fade : std::uint8_t { None, Out, In };

    bool OnLastPiece() const;
    void AssignRoute(std::span<GameTilePath* const> route);
    bool SwumStretchDiffers(std::span<GameTilePath* const> route) const;
    void MoveToNextPiece();
    void Place(float deltaTime);

    // The reset: fade out (optionally), back to the start, fade in. It runs as a small state
    // machine rather than a timed sequence, so that starting over allocates nothing.
    void StartReset(bool fadeOut);
    void AfterFadeOut();
    // Starts a fade; false when it is over at once (no duration).
    bool BeginFade(Fade fade);
    // One frame of the fade under way; false once it has ended.
    bool ContinueFade(float pace);
    void SetOpacity(float opacity);
    void StartTrail();
    void StopTrail();

    TileAgentSettings _settings;
    engine::MeshRenderer* _renderer = nullptr;
    std::shared_ptr<engine::Material> _ownMaterial;
    bool _flip = false;
    std::vector<GameTilePath*> _currentPath;
    std::int32_t _currentPathIndex = 0;
    float _tileProgress = 0.0f;
    bool _isActive = false;
    bool _isResetting = false;
    bool _blockMovement = false;
    int _opacityId = 0;

    Fade _fade = Fade::None;
    float _fadeElapsed = 0.0f;
    // A fade begun in a frame waits for the next one before it moves on.
    std::uint64_t _fadeBegunInFrame = 0;
};

}  // namespace tuko
