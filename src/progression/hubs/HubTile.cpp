/*
 * Turns pointer clicks on a hub tile into its Selected event, through a relay component that is
 * added if the node has none. The collider is switched along with the tile's visibility.
 */
#include "progression/hubs/HubTile.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"
#include "ui/PointerClickRelay.h"

namespace tuko {

void HubTile::OnCreate()
{
    SpatialTransitionable::OnCreate();
    auto* relay = GetNode().Get<PointerClickRelay>();
    if (!relay) {
        relay = &GetNode().Add<PointerClickRelay>();
    }
    _click = relay->Click.Subscribe([this](const engine::PointerData& data) { OnPointerClick(data); });
    if (meshCollider) {
        meshCollider->SetEnabled(IsShowingOrShown(State()));
    }
}

void HubTile::OnDestroy()
{
    _click.Reset();
    SpatialTransitionable::OnDestroy();
}

void HubTile::Shake()
{
    if (!tileSettings) {
        return;
    }
    engine::BlendableMoveLocalBy(GetNode(), tileSettings->ShakeStrength(), tileSettings->ShakeDuration())
        .SetEase(tileSettings->ShakeEase());
}

void HubTile::OnPointerClick(const engine::PointerData& /*data*/)
{
    // With a subscriber the shake is left to it: LevelHub shakes a locked tile itself, and shaking
    // here too would stack a second move on the first.
    if (!Selected.HasSubscribers()) {
        Shake();
    }
    Selected.Raise(*this);
}

void HubTile::SetActive(bool value)
{
    SpatialTransitionable::SetActive(value);
    if (meshCollider) {
        meshCollider->SetEnabled(value);
    }
}

}  // namespace tuko
