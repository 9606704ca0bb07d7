/*
 * Keeps a renderer listed in its scene's RenderRegistry while it is enabled, and manages its
 * material. Renderers share a material until GetMaterial() copies it into a private instance;
 * edits then stay with this renderer until SetSharedMaterial() drops the copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace tuko::engine {

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Cloneable<MeshRenderer>(other), mesh(other.mesh), shadowMesh(other.shadowMesh), castShadows(other.castShadows), receiveShadows(other.receiveShadows),
      _sharedMaterial(other._sharedMaterial), _instance(other._instance ? std::make_shared<Material>(*other._instance) : nullptr),
      _block(other._block)
{
}

void MeshRenderer::OnEnable() { GetScene().Service<RenderRegistry>().renderers.Add(this); }
void MeshRenderer::OnDisable() { GetScene().Service<RenderRegistry>().renderers.Remove(this); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    _sharedMaterial = std::move(material);
    _instance.reset();
}

Material& MeshRenderer::GetMaterial()
{
    if (!_instance) {
        // Without a shared material the instance starts from a default Material, so the returned
        // reference is valid either way.
        _instance = _sharedMaterial ? std::make_shared<Material>(*_sharedMaterial) : std::make_shared<Material>();
        _instance->name += " (Instance)";
    }
    return *_instance;
}

Bounds MeshRenderer::WorldBounds() const
{
    return mesh ? mesh->GetBounds().Transformed(GetNode().WorldMatrix()) : Bounds{};
}

}  // namespace tuko::engine
