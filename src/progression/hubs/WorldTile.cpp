/*
 * Shows a world's count and state on its tile and reports a tap, or a forwarded press, through
 * Selected.
 */
#include "progression/hubs/WorldTile.h"

#include "engine/canvas/PointerHandler.h"
#include "engine/render/MeshRenderer.h"
#include "ui/TransitionableLabel.h"

namespace tuko {

void WorldTile::SetText(std::string text)
{
    // Kept even without a label, so Text() still returns the latest count.
    _text = std::move(text);
    if (label) {
        label->SetText(_text);
    }
}

void WorldTile::SetMaterial(const std::shared_ptr<engine::Material>& material)
{
    if (marker) {
        marker->SetSharedMaterial(material);
    }
}

void WorldTile::OnPointerClick(const engine::PointerData& /*data*/) { Selected.Raise(*this); }

void WorldTile::ProxyPress() { OnPointerClick(engine::PointerData{}); }

void WorldTile::OnShowStarted()
{
    HubTile::OnShowStarted();
    // Comes after the base show, which switches the renderers on; in the other order lock and flag
    // could both stay visible.
    ShowStateMarks();
}

void WorldTile::OnShowInstant()
{
    HubTile::OnShowInstant();
    ShowStateMarks();
}

void WorldTile::ShowStateMarks()
{
    if (lockIcon) {
        lockIcon->SetEnabled(GetTileState() == TileState::Locked);
    }
    if (completedFlag) {
        completedFlag->SetEnabled(GetTileState() == TileState::Completed);
    }
}

}  // namespace tuko
