#pragma once

#include <array>
#include <cstdint>

#include "foundation/HexCoordinates.h"

namespace tuko {

// One puzzle piece as the rules see it: which waterway leaves through each of its six sides.
class Tile {
public:
    // One waterway's passage through the tile. Enter < Exit; Exit is -1 on an end piece.
    struct Path {
        bool Exists = false;
        std::int32_t Enter = 0;
        std::int32_t Exit = 0;
        bool IsTurn = false;
        bool IsCurve = false;

        void SetExists(bool exists)
        {
            Exists = exists;
            if (!exists) {
                Enter = -1;
                Exit = -1;
            }
        }
        void SetExit(std::int32_t exit)
        {
            Exit = exit;
            const std::int32_t span = Exit - Enter;
            IsTurn = span == 1 || span == 5;
            IsCurve = !IsTurn && (span == 2 || span == 4);
        }
        // The two chords interleave around the hexagon.
        bool Crosses(const Path& other) const
        {
            return (Enter < other.Enter && other.Enter < Exit && Exit < other.Exit) ||
                   (other.Enter < Enter && Enter < other.Exit && other.Exit < Exit);
        }
    };

    Tile(std::int32_t index, HexCoordinates coordinates) : Coordinates(coordinates), _index(index) {}

    std::int32_t Index() const { return _index; }

    std::int32_t GetDirectionValue(int side) const { return _directionValues[static_cast<std::size_t>(side)]; }
    void SetDirectionValue(int side, std::int32_t value);
    const std::array<std::int32_t, 6>& DirectionValues() const { return _directionValues; }
    void Clear();

    Path GetPath(int slot) const { return _paths[static_cast<std::size_t>(slot)]; }
    // Sides carrying water, not waterways: an end piece counts 1, a triple crossing 6.
    int GetPathCount() const;

    // The six side values as decimal digits, side 0 first; equal hashes are interchangeable.
    std::int32_t Hash() const
    {
        if (_recalculateHash) {
            std::int32_t h = 0;
            for (std::int32_t v : _directionValues) {
                h = h * 10 + v;
            }
            _hash = h;
            _recalculateHash = false;
        }
        return _hash;
    }

    bool IsSelectable() const { return !IsLocked && GoalValue == 0; }

    HexCoordinates Coordinates;
    bool IsLocked = false;
    std::int32_t GoalValue = 0;

private:
    void ResetPaths();
    void RebuildPaths();

    std::array<std::int32_t, 6> _directionValues{};
    std::array<Path, 3> _paths{};
    mutable std::int32_t _hash = 0;
    mutable bool _recalculateHash = true;
    std::int32_t _index;
};

}  // namespace tuko
