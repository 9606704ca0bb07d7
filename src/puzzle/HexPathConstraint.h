#pragma once

#include <cstdint>

#include "foundation/HexCoordinates.h"

namespace tuko {

// One waterway to route: from Start to Goal in exactly Length steps, written as Value.
struct HexPathConstraint {
    HexCoordinates Start;
    HexCoordinates Goal;
    std::int32_t Length = 0;
    std::int32_t Value = 0;
};

}  // namespace tuko
