#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Subscription.h"

namespace tuko {

class HubScroller;

// The sea under the hubs as the select screens drive it: while a screen is up its ripples
// follow the scroller, so panning reads as the view moving over the water, not the island
// sliding across it.
class HubWater {
public:
    virtual ~HubWater() = default;

    virtual void OnScrollerValueChanged(glm::vec2 position) = 0;
    // Glides to the offset of that scroller position.
    virtual void ResetValue(float target) = 0;
    // How far the view moves over the water from scroller position 0 to 1, in world units.
    virtual void SetTravel(float travel) = 0;
};

// Keeps the water on the scroller's moves for as long as the subscription is held.
engine::Subscription FollowScroller(HubScroller& scroller, HubWater& water);

}  // namespace tuko
