/*
 * Finds the tile at the far end of a path and swaps the ribbon's material; without a renderer,
 * setting one does nothing and reading it gives null.
 */
#include "progression/hubs/HubTilePath.h"

#include "engine/render/MeshRenderer.h"

namespace tuko {

HubTile* HubTilePath::Other(const HubTile& end) const
{
    if (tile1 == &end) {
        return tile2;
    }
    return tile2 == &end ? tile1 : nullptr;
}

void HubTilePath::SetMaterial(std::shared_ptr<engine::Material> material)
{
    if (lineRenderer) {
        lineRenderer->SetSharedMaterial(std::move(material));
    }
}

const engine::Material* HubTilePath::Material() const { return lineRenderer ? lineRenderer->SharedMaterial().get() : nullptr; }

}  // namespace tuko
