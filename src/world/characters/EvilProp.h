#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace tuko {

class RandomSource;

namespace engine {
class Camera;
class Node;
class RigidBody;
}  // namespace engine

// Something Ruvo throws: held kinematic in his hand in the window (drawn by the character
// camera), then let go into the world as a real body; or dropped from the sky in a prop rain.
// The template carries a RigidBody and colliders on its node.
class EvilProp final : public engine::Cloneable<EvilProp> {
public:
    // Below this height a prop has left the island for good and goes back to its pool.
    static constexpr float DespawnHeight = -10.0f;
    static constexpr float ThrowElevationDegrees = 25.0f;

    // In Ruvo's hand: kinematic, at the holder's origin, on the character camera's layer.
    void Prepare();
    // From the character camera's view into the world at the same place on screen, then thrown
    // at `target` on a 25 degree arc. The cameras are the ones that draw hand and world.
    void Release(engine::Node& world, const glm::vec3& target, const engine::Camera& characterCamera,
                 const engine::Camera& worldCamera, RandomSource& random);
    // Prop rain: dropped from 25-35 units above the spawn target, spinning. A unit is the
    // island's: its world scale.
    void Reuse(const engine::Node& spawnTarget, RandomSource& random, float unit = 1.0f);
    bool ShouldDespawn() const;

    engine::RigidBody* Body() const;

    // The velocity that lands a throw from `from` on `aim` at the fixed elevation under
    // gravity of magnitude `gravity`, plus a slight lift of 1 unit per second.
    static glm::vec3 ThrowVelocity(const glm::vec3& from, const glm::vec3& aim, float gravity);

private:
    void GatherRenderers();
    void SetRendererLayer(int layer);

    std::vector<engine::Node*> _rendererNodes;
    bool _gathered = false;
};

}  // namespace tuko
