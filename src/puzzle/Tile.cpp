/*
 * Keeps a tile's side values and the passages derived from them in step: an edit rebuilds or
 * clears the paths and marks the cached hash stale.
 */
#include "puzzle/Tile.h"

namespace tuko {

void Tile::SetDirectionValue(int side, std::int32_t value)
{
    _directionValues[static_cast<std::size_t>(side)] = value;
    _recalculateHash = true;
    RebuildPaths();
}

void Tile::Clear()
{
    _directionValues.fill(0);
    ResetPaths();
    _recalculateHash = true;
}

int Tile::GetPathCount() const
{
    int count = 0;
    for (std::int32_t v : _directionValues) {
        count += v > 0 ? 1 : 0;
    }
    return count;
}

void Tile::ResetPaths()
{
    for (Path& path : _paths) {
        path.SetExists(false);
    }
}

void Tile::RebuildPaths()
{
    ResetPaths();
    // Sides are scanned upwards, so Enter is the lower one: value 2 on sides 1 and 4 gives Enter 1
    // and Exit 4, neither turn nor curve.
    for (int d = 0; d < 6; ++d) {
        const std::int32_t v = _directionValues[static_cast<std::size_t>(d)];
        if (v < 1 || v > 3) {
            continue;
        }
        Path& path = _paths[static_cast<std::size_t>(v - 1)];
        if (!path.Exists) {
            path.Exists = true;
            path.Enter = d;
        } else {
            path.SetExit(d);
        }
    }
}

}  // namespace tuko
