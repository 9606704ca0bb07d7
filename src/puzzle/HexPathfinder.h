#pragma once

#include <functional>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "foundation/PriorityQueue.h"
#include "puzzle/HexMap.h"

namespace tuko {

// A* over the hex grid with a caller-supplied step cost. graph: a cell is walkable when it is
// a key; the value under a key is the cell the search uses as that neighbour (usually itself).
// The working sets are shared and reused, so only one search runs at a time, on the main thread.
class HexPathfinder {
public:
    using CostFunction = std::function<float(HexCoordinates from, HexCoordinates to)>;

    // On success the route from start to goal (both included) is in path. Callers pass an empty
    // list: the final reversal takes in whatever it held.
    static bool AStarSearch(const HexMap<HexCoordinates>& graph, HexCoordinates start, HexCoordinates goal,
                            std::vector<HexCoordinates>& path, const CostFunction& cost);

    // Twice the hex distance; it can overestimate where steps cost less than 2.
    static float Heuristic(HexCoordinates a, HexCoordinates b)
    {
        return static_cast<float>(HexCoordinates::DistanceValue(a, b));
    }

private:
    static HexMap<HexCoordinates> _cameFrom;
    static HexMap<float> _costSoFar;
    static PriorityQueue<HexCoordinates> _frontier;
};

}  // namespace tuko
