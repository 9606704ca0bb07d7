/*
 * Searches outward from the start, noting the cost and the previous cell for those it reaches,
 * then follows the previous cells back from the goal to list the route. The three static
 * containers are emptied at the start of a search and keep their contents afterwards, so a cost
 * function must not start another search.
 */
#include "puzzle/HexPathfinder.h"

#include <algorithm>

namespace tuko {

HexMap<HexCoordinates> HexPathfinder::_cameFrom;
HexMap<float> HexPathfinder::_costSoFar;
PriorityQueue<HexCoordinates> HexPathfinder::_frontier;

bool HexPathfinder::AStarSearch(const HexMap<HexCoordinates>& graph, HexCoordinates start, HexCoordinates goal,
                                std::vector<HexCoordinates>& path, const CostFunction& cost)
{
    if (goal == start) {
        path.push_back(goal);
        return true;
    }
    _cameFrom.Clear();
    _costSoFar.Clear();
    _frontier.Clear();
    _cameFrom.Set(start, start);
    _costSoFar.Set(start, 0.0f);
    _frontier.Enqueue(start, 0.0f);

    while (_frontier.Count() > 0) {
        const HexCoordinates current = _frontier.Dequeue();
        // Ends when the goal is taken from the queue, not when it is first reached. As the
        // heuristic can overestimate, the route may still not be the cheapest.
        if (current == goal) {
            break;
        }
        const float currentCost = _costSoFar.GetOr(current, 0.0f);
        for (const HexCoordinates& direction : HexCoordinates::Directions) {
            const HexCoordinates* stored = graph.Find(current + direction);
            if (!stored) {
                continue;
            }
            const HexCoordinates next = *stored;
            const float newCost = currentCost + cost(current, next);
            const float* known = _costSoFar.Find(next);
            // A cell can be queued twice. Reached at cost 5 and then at 3, its later entry also
            // reads 3 from _costSoFar and improves nothing.
            if (!known || newCost < *known) {
                _costSoFar.Set(next, newCost);
                _frontier.Enqueue(next, newCost + Heuristic(next, goal));
                _cameFrom.Set(next, current);
            }
        }
    }

    if (!_cameFrom.Contains(goal)) {
        return false;
    }
    path.push_back(goal);
    HexCoordinates current = goal;
    for (;;) {
        // With start A and goal C reached through B, the list grows C, B, then A after the loop,
        // and is reversed to A, B, C.
        const HexCoordinates previous = _cameFrom.GetOr(current, start);
        if (previous == start) {
            break;
        }
        path.push_back(previous);
        current = previous;
    }
    path.push_back(start);
    std::reverse(path.begin(), path.end());
    return true;
}

}  // namespace tuko
