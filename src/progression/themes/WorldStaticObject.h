#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/RangeCurve.h"
#include "ui/TransitionableComposite.h"

namespace tuko {

// A static object around the island (a rock in the sea, a lighthouse, a wreck) placed on one
// of the rings of sinking tiles by a WorldObjects reward.
class WorldStaticObject : public engine::Cloneable<WorldStaticObject, TransitionableComposite> {
public:
    // Which ring outside the board it stands on, 0..3.
    std::int32_t PlaceOnEdgeRing() const { return std::clamp(_placeOnEdgeRing, 0, 3); }
    bool RandomRotation() const { return _randomRotation; }
    bool CenterOnTile() const { return _centerOnTile; }
    const RangeCurve& ScaleRange() const { return _scaleRange; }

    std::int32_t _placeOnEdgeRing = 0;
    bool _randomRotation = false;
    bool _centerOnTile = false;
    RangeCurve _scaleRange{1.0f, 1.0f};
};

}  // namespace tuko
