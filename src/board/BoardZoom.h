#pragma once

#include <map>

#include <glm/vec2.hpp>

#include "engine/core/Subscription.h"

namespace tuko {

namespace engine {
class IPlatform;
struct PointerEvent;
}  // namespace engine

class GameInterface;

// Zooms the board view by narrowing or widening the world camera's angle of view, so the fit
// and the turning rig see the same camera. The mouse wheel, a two-finger pinch and the zoom
// keys drive it. It never zooms in so far that any part of the island leaves the view, whichever
// way the view is turned: every tile stays in reach of a tap. It zooms out a little, to see the
// island in its sea.
class BoardZoom {
public:
    static constexpr float MinFactor = 0.7f;
    static constexpr float MaxFactor = 2.5f;  // before the island's own limit
    static constexpr float NotchStep = 1.12f;  // per wheel notch or key press

    explicit BoardZoom(GameInterface& board) : _board(board) {}

    // Listens to the platform the stage's fit reads (none: only ZoomBy zooms) for one board.
    void Start();
    // Back to the usual view, and deaf again.
    void Stop();

    // Multiplies the zoom, held within the limits; false when the board is not up.
    bool ZoomBy(float factor);
    void ZoomNotches(float notches);
    float Factor() const { return _factor; }
    // The most the standing island allows now.
    float Limit() const;
    // Two fingers are on the screen: drags are theirs, not the turning view's.
    bool Pinching() const { return _pinching; }

private:
    void OnPointer(const engine::PointerEvent& e);
    void Apply();

    GameInterface& _board;
    float _factor = 1.0f;
    float _baseFieldOfView = 0.0f;
    std::map<int, glm::vec2> _touches;
    float _pinchDistance = 0.0f;
    bool _pinching = false;
    engine::Subscription _wheel;
    engine::Subscription _pointer;
};

}  // namespace tuko
