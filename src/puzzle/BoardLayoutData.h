/*
 * Plain values with read accessors that describe one board shape: its size, offsets and layout
 * text.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/HexCoordinates.h"

namespace tuko {

// Authored board shape.
struct BoardLayoutData {
    Vector2 tileOffset{};
    float scaleOffset = 0.0f;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // Copies of this struct share the one vector, so a change through one copy shows in the
    // others. The default is three zeros.
    std::shared_ptr<std::vector<std::int32_t>> pathLengthOffsets =
        std::make_shared<std::vector<std::int32_t>>(3, 0);
    std::string layout;

    Vector2 TileOffset() const { return tileOffset; }
    float ScaleOffset() const { return scaleOffset; }
    std::int32_t Width() const { return width; }
    std::int32_t Height() const { return height; }
    const std::shared_ptr<std::vector<std::int32_t>>& PathLengthOffsets() const { return pathLengthOffsets; }
    const std::string& Layout() const { return layout; }
};

}  // namespace tuko
