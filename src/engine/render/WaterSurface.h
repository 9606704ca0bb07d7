#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

class MeshRenderer;

// The sea: a flat grid drawn with a water material (waves from "_Direction_", "_Steepness",
// "_Length", "_Scale"; ripples scrolled sideways by "_Offset"). It adds a MeshRenderer to its
// node when there is none and keeps that renderer's material in step with its own.
class WaterSurface : public Cloneable<WaterSurface> {
public:
    glm::vec2 size{80.0f, 80.0f};
    int resolution = 48;  // grid cells per side

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material);

    // How far the waves of a water material lift or lower the surface, in the sea's own units:
    // nothing should rest within this of the sea's level, or the waves cut it every frame.
    static float WaveReach(const Material& material);
    // Points a material's waves along `degrees` with the given height.
    static void SetWaves(Material& material, float degrees, float amplitude);

    // A water material with gentle defaults.
    static std::shared_ptr<Material> CreateDefaultMaterial(glm::vec4 color = {0.28f, 0.66f, 0.82f, 1.0f});

protected:
    void OnCreate() override;

private:
    MeshRenderer* Renderer();
    std::shared_ptr<Material> _material;
};

}  // namespace tuko::engine
