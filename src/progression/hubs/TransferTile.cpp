/*
 * Swaps a transfer tile's marker material when it has a marker, and passes a tap on through
 * Selected.
 */
#include "progression/hubs/TransferTile.h"

#include "engine/render/MeshRenderer.h"

namespace tuko {

void TransferTile::SetMaterial(const std::shared_ptr<engine::Material>& material)
{
    if (marker) {
        marker->SetSharedMaterial(material);
    }
}

void TransferTile::OnPointerClick(const engine::PointerData& /*data*/) { Selected.Raise(*this); }

}  // namespace tuko
