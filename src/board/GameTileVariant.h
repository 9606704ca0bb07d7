#pragma once

#include <cstdint>
#include <memory>

#include "board/GameTilePath.h"
#include "engine/scene/Component.h"

namespace tuko {

namespace engine {
class ClipPlayer;
class Mesh;
class MeshRenderer;
class Material;
class ParticleSystem;
class Node;
}  // namespace engine

// Root of a tile model: the ground, the first waterway's water or an end piece's art. Only the
// rotate target turns, never the root, so the model's collider and pooling stay untouched.
class GameTileVariant : public engine::Cloneable<GameTileVariant> {
public:
    enum class EffectType : std::int32_t { None = 0, Animation = 1, Particles = 2, ColorPulse = 3 };

    void SetRotateTarget(engine::Node* target) { _rotateTarget = target; }
    engine::Node* RotateTarget() const { return _rotateTarget; }
    void SetRotation(float angle);
    float GetRotation() const { return _rotationAngle; }
    // Marks a whole waterway's start and end pieces.
    void SetEffectsActive(bool value);
    // Draws the body as a ring tile (coarser) or as a board tile; the same pooled model can
    // serve either.
    void SetRingDetail(bool ring);

    GameTilePath* path = nullptr;
    engine::ClipPlayer* anim = nullptr;
    engine::ParticleSystem* ps = nullptr;
    engine::MeshRenderer* pulseRenderer = nullptr;
    std::shared_ptr<engine::Material> pulseMaterial;
    EffectType effectType = EffectType::None;
    engine::MeshRenderer* body = nullptr;
    std::shared_ptr<engine::Mesh> boardBody;
    std::shared_ptr<engine::Mesh> ringBody;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Node* _rotateTarget = nullptr;
    std::shared_ptr<engine::Material> _origMat;
    float _rotationAngle = 0.0f;
};

}  // namespace tuko
