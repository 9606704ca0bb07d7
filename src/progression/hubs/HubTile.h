#pragma once

#include "engine/core/Event.h"
#include "progression/hubs/HubTileSettings.h"
#include "progression/hubs/TileState.h"
#include "ui/SpatialTransitionable.h"

namespace tuko {

namespace engine {
class Collider;
struct PointerData;
}  // namespace engine

// One hex tile of a hub. Taps reach it through the world camera's physics raycaster; a hidden
// tile switches its collider off with its renderers, so it cannot be tapped. Hubs are built
// from data, never copied, so a tile is not cloneable.
class HubTile : public SpatialTransitionable {
public:
    HubTile(const SpatialTransitionableSettings* settings, const HubTileSettings* tileSettings)
        : SpatialTransitionable(settings), tileSettings(tileSettings)
    {
    }

    std::unique_ptr<engine::Component> Clone() const override { return nullptr; }

    const HubTileSettings* tileSettings = nullptr;
    engine::Collider* meshCollider = nullptr;

    TileState GetTileState() const { return _tileState; }
    void SetTileState(TileState state) { _tileState = state; }
    virtual HubTileType Type() const { return HubTileType::Empty; }

    engine::Event<HubTile&> Selected;

    // A sideways wobble that returns to where the tile stood.
    void Shake();
    // A tap: a scenery tile nobody listens to shakes; every tile then raises Selected.
    virtual void OnPointerClick(const engine::PointerData& data);
    void SetActive(bool value) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    TileState _tileState = TileState::Locked;
    engine::Subscription _click;
};

}  // namespace tuko
