/*
 * Ties each layer number to a name and to one bit of a 32-bit mask, with functions that can run at
 * compile time. The number is both the index into the name table and the bit position, so the enum
 * values and the order of the names must stay in step.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tuko::engine {

// The fixed table of named layers. Cameras cull and ray casts filter by masks over them.
enum class LayerId : int {
    Default = 0,
    TransparentFX = 1,
    IgnoreRaycast = 2,
    Water = 4,
    UI = 5,
    Tile = 8,
    Prop = 9,
    Character = 10,
    Clutter = 11,
    DepthPrePass = 12,
    Agent = 13,
    Hub = 14,
};

using LayerMask = std::uint32_t;

struct Layers {
    static constexpr int Count = 32;

    static constexpr std::array<std::string_view, Count> Names{
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
        "Tile", "Prop", "Character", "Clutter", "DepthPrePass", "Agent", "Hub", "",
        "", "", "", "", "", "", "", "",
        "", "", "", "", "", "", "", ""};

    // -1 for a name that is not in the table.
    static constexpr int NameToLayer(std::string_view name)
    {
        for (int i = 0; i < Count; ++i) {
            if (!Names[i].empty() && Names[i] == name) {
                return i;
            }
        }
        return -1;
    }
    static constexpr std::string_view LayerToName(int layer) { return layer >= 0 && layer < Count ? Names[layer] : ""; }

    // Tile is 8, so its mask is 1 << 8 = 256. The variadic form ORs such bits together: Water and
    // UI give 16 | 32 = 48.
    static constexpr LayerMask Mask(LayerId layer) { return LayerMask{1} << static_cast<int>(layer); }
    template <class... L>
    static constexpr LayerMask Mask(LayerId first, L... rest) { return Mask(first) | Mask(rest...); }
    static constexpr LayerMask Everything = ~LayerMask{0};
    // The range test must come first, because shifting a 32-bit value by a negative count or by 32
    // or more is undefined.
    static constexpr bool Contains(LayerMask mask, int layer) { return layer >= 0 && layer < Count && (mask >> layer) & 1u; }
};

}  // namespace tuko::engine
