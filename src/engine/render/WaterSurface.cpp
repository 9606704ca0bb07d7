/*
 * Lays a flat grid on the node and draws it with a water material, a default one unless another
 * was set. OnCreate builds the grid and settles the material, which SetMaterial can swap before or
 * after. SetWaves and WaveReach share one vector layout: the first writes direction and amplitude
 * into it, the second reads the amplitude back.
 */
#include "engine/render/WaterSurface.h"

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"

namespace tuko::engine {

MeshRenderer* WaterSurface::Renderer()
{
    MeshRenderer* r = GetNode().Get<MeshRenderer>();
    return r ? r : &GetNode().Add<MeshRenderer>();
}

void WaterSurface::OnCreate()
{
    MeshRenderer* r = Renderer();
    r->mesh = std::make_shared<Mesh>(MeshBuilder::Grid(size, resolution, glm::vec4(1.0f)));
    r->castShadows = false;
    if (!_material) {
        _material = CreateDefaultMaterial();
    }
    r->SetSharedMaterial(_material);
}

void WaterSurface::SetMaterial(std::shared_ptr<Material> material)
{
    _material = std::move(material);
    // No renderer is added here: before OnCreate the material waits in `_material`, and OnCreate
    // then uses it instead of the default.
    if (MeshRenderer* r = GetNode().Get<MeshRenderer>()) {
        r->SetSharedMaterial(_material);
    }
}

float WaterSurface::WaveReach(const Material& material)
{
    // The shader adds a second, crossing wave at 0.45 of the first's height.
    const glm::vec4 v = material.GetVector(ShaderIds::DirectionVector, glm::vec4(0.0f));
    // z and w hold the amplitude times a unit direction, so their length is the amplitude at any
    // angle: 0.03 gives a reach of 0.0435. A material without the vector gives 0.
    return 1.45f * glm::length(glm::vec2(v.z, v.w));
}

void WaterSurface::SetWaves(Material& material, float degrees, float amplitude)
{
    const float theta = glm::radians(degrees);
    material.SetFloat(ShaderIds::Direction, degrees);
    // 30 degrees and 0.03 give about (0.866, 0.5, 0.026, 0.015).
    material.SetVector(ShaderIds::DirectionVector,
                       {std::cos(theta), std::sin(theta), amplitude * std::cos(theta), amplitude * std::sin(theta)});
}

std::shared_ptr<Material> WaterSurface::CreateDefaultMaterial(glm::vec4 color)
{
    auto m = std::make_shared<Material>("Water", ShaderKind::Water, color);
    // The sea spreads under everything: drawn after the land, the pixels the land hides fail
    // the depth test before the costly water shading.
    m->sortOffset = 1;
    m->SetFloat(ShaderIds::Offset, 0.0f);
    m->SetFloat(ShaderIds::Direction, 30.0f);
    m->SetFloat(ShaderIds::Steepness, 0.25f);
    m->SetFloat(ShaderIds::Length, 6.0f);
    m->SetFloat(ShaderIds::Scale, 0.12f);
    SetWaves(*m, 30.0f, 0.03f);
    m->SetColor(ShaderIds::FoamColor, {0.95f, 0.98f, 1.0f, 1.0f});
    return m;
}

}  // namespace tuko::engine
