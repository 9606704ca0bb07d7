#pragma once

#include <cstdint>

namespace tuko {

// Index of a path model (second and third waterway) in a theme's path model list. Straight
// models run between model sides 0 and 3, bends between 0 and 4, turns between 0 and 5.
enum class TilePathVariant : std::int32_t {
    Path2_Straight = 0,
    Path2_StraightOverLeftStraight,
    Path2_StraightOverRightStraight,
    Path2_StraightOverCurved,
    Path2_Curve,
    Path2_CurveOverStraight,
    Path2_CurveLeftOverCurved,
    Path2_CurveRightOverCurved,
    Path2_Turn,
    Path3_Straight,
    Path3_StraightHill,
    Path3_Curve,
    Path3_CurveHill,
    Path3_Turn,
};

inline constexpr int TilePathVariantCount = 14;

const char* TilePathVariantName(TilePathVariant variant);

}  // namespace tuko
