#include "engine/render/WaterSurface.h"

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
    if (MeshRenderer* r = GetNode().Get<MeshRenderer>()) {
        r->SetSharedMaterial(_material);
    }
}

std::shared_ptr<Material> WaterSurface::CreateDefaultMaterial(glm::vec4 color)
{
    auto m = std::make_shared<Material>("Water", ShaderKind::Water, color);
    m->SetFloat(ShaderIds::Offset, 0.0f);
    m->SetFloat(ShaderIds::Direction, 30.0f);
    m->SetFloat(ShaderIds::Steepness, 0.25f);
    m->SetFloat(ShaderIds::Length, 6.0f);
    m->SetFloat(ShaderIds::Scale, 0.12f);
    const float theta = glm::radians(30.0f);
    const float k = 0.25f * 6.0f * 0.12f;
    m->SetVector(ShaderIds::DirectionVector, {std::cos(theta), std::sin(theta), k * std::cos(theta), k * std::sin(theta)});
    m->SetColor(ShaderIds::FoamColor, {0.95f, 0.98f, 1.0f, 1.0f});
    return m;
}

}  // namespace tuko::engine
