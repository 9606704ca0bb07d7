#pragma once

#include <cstdint>

namespace tuko {

// Index of a tile model in a theme's tile model list and in the board's model pools. The first
// twenty come in five looks per shape: plain, locked, then three alternative plain looks, so a
// shape's first member plus the look offset (0..4) names a model.
enum class TileVariant : std::int32_t {
    Empty = 0,
    Empty_Locked,
    Empty_Variant1,
    Empty_Variant2,
    Empty_Variant3,
    Path1_Straight,  // model sides 0 and 3
    Path1_Straight_Locked,
    Path1_Straight_Variant1,
    Path1_Straight_Variant2,
    Path1_Straight_Variant3,
    Path1_Curve,  // model sides 0 and 4
    Path1_Curve_Locked,
    Path1_Curve_Variant1,
    Path1_Curve_Variant2,
    Path1_Curve_Variant3,
    Path1_Turn,  // model sides 0 and 5
    Path1_Turn_Locked,
    Path1_Turn_Variant1,
    Path1_Turn_Variant2,
    Path1_Turn_Variant3,
    Path1_Start,  // end pieces open on model side 0
    Path1_End,
    Path2_Start,
    Path2_End,
    Path3_Start,
    Path3_End,
};

inline constexpr int TileVariantCount = 26;
inline constexpr int TileLookCount = 5;

constexpr TileVariant operator+(TileVariant shape, int lookOffset)
{
    return static_cast<TileVariant>(static_cast<std::int32_t>(shape) + lookOffset);
}

// The locked look of a model: the locked member of its shape for the three water shapes,
// the locked empty ground for everything else (end pieces are never locked by play).
constexpr TileVariant LockedVariantOf(TileVariant variant)
{
    const auto v = static_cast<std::int32_t>(variant);
    if (v >= 5 && v < 20) {
        return static_cast<TileVariant>(v - v % TileLookCount + 1);
    }
    return TileVariant::Empty_Locked;
}

const char* TileVariantName(TileVariant variant);

}  // namespace tuko
