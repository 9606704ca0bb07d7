#pragma once

#include <memory>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace tuko::engine {

// Draws a mesh with a material at its node. The material is shared with other renderers
// until GetMaterial() makes this renderer its own copy; the property block overrides single
// values for this renderer only without copying the material.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), _sharedMaterial(std::move(material))
    {
    }
    // A cloned renderer shares the mesh and shared material but gets its own instance.
    MeshRenderer(const MeshRenderer& other);

    std::shared_ptr<Mesh> mesh;
    // A coarse stand-in drawn into the shadow map instead of the mesh: a soft shadow cannot show
    // the detail, and the shadow map is redrawn whenever a caster moves.
    std::shared_ptr<Mesh> shadowMesh;
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& SharedMaterial() const { return _sharedMaterial; }
    // Drops this renderer's own instance, if it had one.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of the material, made on first use.
    Material& GetMaterial();
    bool HasMaterialInstance() const { return _instance != nullptr; }
    // What is drawn: the instance when there is one, else the shared material.
    const Material* ActiveMaterial() const { return _instance ? _instance.get() : _sharedMaterial.get(); }

    void SetPropertyBlock(const PropertySet& block) { _block = block; }
    const PropertySet& PropertyBlock() const { return _block; }
    PropertySet& EditPropertyBlock() { return _block; }
    void ClearPropertyBlock() { _block.Clear(); }

    Bounds WorldBounds() const;
    // What the shadow map draws for this renderer.
    const Mesh* ShadowCaster() const { return shadowMesh ? shadowMesh.get() : mesh.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> _sharedMaterial;
    std::shared_ptr<Material> _instance;
    PropertySet _block;
};

}  // namespace tuko::engine
