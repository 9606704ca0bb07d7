#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuko {

// Everything the generator needs for one level start.
struct LevelParameters {
    std::int32_t LevelId = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t PathCount = 3;
    std::int32_t ExtraPathLength = 0;
    std::int32_t LockedTileCount = 0;
    std::int32_t HiddenTileCount = 0;
    std::string Seed;
    // Shared with the board data it came from, like the authored array itself.
    std::shared_ptr<std::vector<std::int32_t>> PathLengthOffsets =
        std::make_shared<std::vector<std::int32_t>>(3, 0);
    std::string Layout;
    float WidthOffset = 0.0f;
    float HeightOffset = 0.0f;
    float ScaleOffset = 0.0f;
};

}  // namespace tuko
