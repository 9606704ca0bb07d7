/*
 * Holds one level as authored and turns it into the LevelParameters that board generation takes.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "puzzle/BoardLayoutData.h"
#include "puzzle/LevelParameters.h"

namespace tuko {

// An authored level: a board shape plus the numbers that drive its generation.
struct LevelData {
    std::int32_t _id = 0;
    // May be null, in which case BoardData returns null too. The data is const and shared, so
    // several levels can use one board.
    std::shared_ptr<const BoardLayoutData> _boardData;
    std::string _seed;
    std::int32_t _pathCount = 3;
    std::int32_t _extraPathLength = 0;
    std::int32_t _lockedTiles = 0;
    std::int32_t _hiddenTiles = 0;
    std::int32_t difficultyRating = 0;

    std::int32_t Id() const { return _id; }
    const BoardLayoutData* BoardData() const { return _boardData.get(); }
    const std::string& Seed() const { return _seed; }
    std::int32_t PathCount() const { return _pathCount; }
    std::int32_t ExtraPathLength() const { return _extraPathLength; }
    std::int32_t LockedTiles() const { return _lockedTiles; }
    std::int32_t HiddenTiles() const { return _hiddenTiles; }

    LevelParameters GetParameters() const
    {
        LevelParameters p;
        p.LevelId = _id;
        p.Seed = _seed;
        p.PathCount = _pathCount;
        p.ExtraPathLength = _extraPathLength;
        p.LockedTileCount = _lockedTiles;
        p.HiddenTileCount = _hiddenTiles;
        // Without a board the defaults stay: width and height 0 and an empty layout.
        // CheckLevelParameters rejects that, since a 0 by 0 board still needs one character.
        if (_boardData) {
            p.Width = _boardData->width;
            p.Height = _boardData->height;
            // Copies the pointer, not the list, so a change made through the parameters would also
            // show in the board data.
            p.PathLengthOffsets = _boardData->pathLengthOffsets;
            p.WidthOffset = _boardData->tileOffset.x;
            p.HeightOffset = _boardData->tileOffset.y;
            p.ScaleOffset = _boardData->scaleOffset;
            p.Layout = _boardData->layout;
        }
        return p;
    }
};

}  // namespace tuko
