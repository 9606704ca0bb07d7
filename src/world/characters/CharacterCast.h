#pragma once

#include <memory>
#include <vector>

#include "world/characters/CharacterId.h"
#include "world/characters/CharacterManager.h"

namespace tuko {

namespace content {
class CharacterAnimations;
}
namespace engine {
class Material;
class Node;
class Scene;
}  // namespace engine
namespace models {
struct CharacterBodyMeshes;
}

// Builds the characters and props out of the procedural models: a rig of bones with their
// meshes, an animator on the graph of its role and a Character on the rig's root; and the prop
// templates, each a body with a box around its mesh.
class CharacterCast {
public:
    explicit CharacterCast(engine::Scene& scene, const content::CharacterAnimations& animations);
    ~CharacterCast();

    // Tuko or Ruvo (by id) under parent, on the parent's layer.
    Character& Build(CharacterId id, engine::Node& parent);
    // One template per prop mesh, weighted alike, each thrown in its own themes.
    std::vector<EvilPropEntry> BuildProps();
    // The ring that spreads from the smash.
    engine::ParticleSystem& BuildShockwave(engine::Node& parent);

private:
    engine::Scene& _scene;
    const content::CharacterAnimations& _animations;
    std::shared_ptr<engine::Material> _material;
    std::unique_ptr<models::CharacterBodyMeshes> _tuko, _ruvo;
};

}  // namespace tuko
