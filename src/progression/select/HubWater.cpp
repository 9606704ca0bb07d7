/*
 * Feeds the scroller's values to the water as x; the water must outlive the returned subscription.
 */
#include "progression/select/HubWater.h"

#include "progression/select/HubScroller.h"

namespace tuko {

engine::Subscription FollowScroller(HubScroller& scroller, HubWater& water)
{
    return scroller.ValueChanged.Subscribe([&water](float value) { water.OnScrollerValueChanged({value, 0.0f}); });
}

}  // namespace tuko
