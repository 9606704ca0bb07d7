#pragma once

#include "engine/canvas/PointerHandler.h"
#include "engine/core/Event.h"

namespace tuko {

namespace engine {
class Camera;
class Node;
}  // namespace engine

// Pans a hub sideways under the camera: a normalized position from the hub's left end (0) to
// its right end (1). It sits on the node that carries the hubs, so a drag that starts on any
// hub tile, or on the drag plane under them, turns the view; a short tap still reaches a tile.
class HubScroller : public engine::Cloneable<HubScroller, engine::PointerHandler> {
public:
    HubScroller() : Cloneable(engine::PointerDrag) {}
    HubScroller(const HubScroller& other) : Cloneable(other), camera(other.camera) {}

    engine::Camera* camera = nullptr;  // turns drag pixels into island distances
    float decelerationRate = 0.135f;   // share of speed left after a second of gliding

    // The two ends, from nodes under the scroller's own node.
    void SetRange(const engine::Node& start, const engine::Node& end);
    float HorizontalNormalizedPosition() const { return _value; }
    // How far the hubs move in the world, along x, from position 0 to 1.
    float Travel() const;
    void SetHorizontalNormalizedPosition(float value);
    void StopMovement() { _velocity = 0.0f; }

    engine::Event<float> ValueChanged;

    void OnBeginDrag(const engine::PointerData& data) override;
    void OnDrag(const engine::PointerData& data) override;
    void OnEndDrag(const engine::PointerData& data) override;

protected:
    void OnCreate() override { RequestUpdate(true); }
    void OnUpdate(float deltaTime) override;

private:
    // Normalized position change per pixel dragged to the right.
    float PerPixel() const;
    void Apply();

    float _start = 0.0f;
    float _end = 0.0f;
    float _value = 0.0f;
    float _velocity = 0.0f;  // normalized per second
    float _lastDragDelta = 0.0f;
    bool _dragging = false;
};

}  // namespace tuko
