#include "puzzle/Puzzle.h"

#include <algorithm>
#include <utility>

namespace tuko {

bool Puzzle::Swap(Tile* firstTile, Tile* secondTile)
{
    // The cells keep their places in the map; only the tiles stored under them trade.
    std::swap(firstTile->Coordinates, secondTile->Coordinates);
    _tileMap.Set(firstTile->Coordinates, firstTile);
    _tileMap.Set(secondTile->Coordinates, secondTile);
    return CheckSolved();
}

bool Puzzle::CheckSolved()
{
    bool all = true;
    for (const HexPathConstraint& constraint : _pathConstraints) {
        const std::int32_t v = constraint.Value;
        if (v < 1 || v > 3) {
            continue;
        }
        auto& list = _paths[static_cast<std::size_t>(v - 1)];
        list.clear();
        Tile* start = _tileMap.GetOr(constraint.Start, nullptr);
        Tile* goal = _tileMap.GetOr(constraint.Goal, nullptr);
        bool reached = false;
        if (start) {
            // Follow the water from tile to tile. No walk can cycle: a tile carries at most two
            // sides of one waterway and the start tile only one.
            list.push_back(start);
            const Tile* current = start;
            int arrival = -1;
            bool moved = true;
            while (moved) {
                moved = false;
                for (int d = 0; d < 6; ++d) {
                    if (d == arrival || current->GetDirectionValue(d) != v) {
                        continue;
                    }
                    Tile* next = _tileMap.GetOr(current->Coordinates + HexCoordinates::Directions[static_cast<std::size_t>(d)], nullptr);
                    if (!next || next->GetDirectionValue(OppositeDirection(d)) != v) {
                        continue;
                    }
                    list.push_back(next);
                    if (next == goal) {
                        reached = true;
                    } else if (!reached) {
                        current = next;
                        arrival = OppositeDirection(d);
                        moved = true;
                        break;
                    }
                }
            }
        }
        _pathSolved[static_cast<std::size_t>(v - 1)] = reached;
        // Every waterway is walked even after one failed, so every list is current.
        all = all && reached;
    }
    return all;
}

bool Puzzle::TryGetTile(HexCoordinates coordinates, Tile*& tile) const
{
    tile = nullptr;
    return _tileMap.TryGet(coordinates, tile);
}

const std::vector<Tile*>& Puzzle::GetPath(int index, bool& solved) const
{
    solved = _pathSolved[static_cast<std::size_t>(index)];
    return _paths[static_cast<std::size_t>(index)];
}

bool Puzzle::TryGetHintTiles(Tile*& firstTile, Tile*& secondTile) const
{
    firstTile = nullptr;
    secondTile = nullptr;
    if (_isSolved) {
        return false;
    }
    const std::size_t n = _sortedTiles.size();
    // Each tile's pattern and the pattern its cell wants, looked up once for the double scan.
    constexpr std::size_t kInline = 128;
    std::int32_t inlineHave[kInline];
    std::int32_t inlineWant[kInline];
    std::vector<std::int32_t> heapHave;
    std::vector<std::int32_t> heapWant;
    std::int32_t* have = inlineHave;
    std::int32_t* want = inlineWant;
    if (n > kInline) {
        heapHave.resize(n);
        heapWant.resize(n);
        have = heapHave.data();
        want = heapWant.data();
    }
    for (std::size_t k = 0; k < n; ++k) {
        have[k] = _sortedTiles[k]->Hash();
        want[k] = _requiredValuesByTile.GetOr(_sortedTiles[k]->Coordinates, 0);
    }
    // Tiles of equal patterns are interchangeable, so any tile of the wanted pattern belongs.
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t h = have[i];
        if (h == want[i]) {
            continue;
        }
        for (std::size_t j = n; j-- > 0;) {
            if (have[j] != want[j] && h == want[j]) {
                firstTile = _sortedTiles[i];
                secondTile = _sortedTiles[j];
                return true;
            }
        }
    }
    return false;
}

void Puzzle::Shuffle(const std::vector<Tile*>* except, bool shuffleEmpties,
                     const std::function<void(Tile*, Tile*)>& swap)
{
    std::vector<Tile*> candidates;
    for (const auto& [cell, tile] : _tileMap) {
        if (tile->IsSelectable() && !(except && std::find(except->begin(), except->end(), tile) != except->end())) {
            candidates.push_back(tile);
        }
    }
    // A random half of the movable tiles each trade places with one of the other half.
    const std::size_t count = candidates.size();
    const std::size_t half = (count + 1) / 2;
    std::vector<Tile*> first;
    if (half >= 1) {
        std::vector<std::pair<std::int32_t, Tile*>> keyed;
        keyed.reserve(count);
        for (Tile* tile : candidates) {
            keyed.emplace_back(_rng.Next(), tile);
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < half; ++k) {
            first.push_back(keyed[k].second);
        }
    }
    std::vector<Tile*> rest;
    for (Tile* tile : candidates) {
        if (std::find(first.begin(), first.end(), tile) == first.end()) {
            rest.push_back(tile);
        }
    }
    const std::size_t L = rest.size();
    if (L == 0) {
        return;  // a single movable tile has nothing to trade places with
    }
    // The partner offset carries over from pair to pair; a partner of the same pattern is
    // skipped, since that swap would change nothing.
    std::size_t b = 0;
    for (std::size_t i = half; i-- > 0;) {
        Tile* t1 = first[i];
        Tile* t2 = rest[(i + b) % L];
        if (!shuffleEmpties && t1->Hash() == 0 && t2->Hash() == 0) {
            continue;
        }
        for (std::size_t tries = 0; tries < L; ++tries) {
            if (t1->Hash() != t2->Hash()) {
                break;
            }
            b = (b + 1) % L;
            t2 = rest[(i + b) % L];
        }
        swap(t1, t2);
    }
}

bool Puzzle::Rearrange(const std::vector<HexCoordinates>& cells)
{
    if (cells.size() != _tileMap.Count()) {
        return false;
    }
    HexMap<char> used;
    for (const HexCoordinates& cell : cells) {
        if (!_tileMap.Contains(cell) || used.Contains(cell)) {
            return false;
        }
        used.Set(cell, 1);
    }
    std::vector<Tile*> order;
    order.reserve(cells.size());
    for (const auto& [cell, tile] : _tileMap) {
        order.push_back(tile);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k]->Coordinates = cells[k];
        _tileMap.Set(cells[k], order[k]);
    }
    return true;
}

}  // namespace tuko
