#pragma once

#include <cstdint>
#include <memory>

#include "puzzle/BoardLayoutData.h"

namespace tuko {

// Authoring aid: typical parameters per difficulty step. Nothing reads it at run time.
struct LevelSettingsByDifficulty {
    struct Entry {
        std::shared_ptr<const BoardLayoutData> boardData;
        std::int32_t pathCount = 3;
        std::int32_t extraPathLength = 0;
        std::int32_t lockedTiles = 0;
        std::int32_t hiddenTiles = 0;
    };
    Entry difficulty1, difficulty2, difficulty3, difficulty4, difficulty5, difficulty6;
};

}  // namespace tuko
