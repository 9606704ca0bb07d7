#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/HexCoordinates.h"

namespace tuko {

// Insertion-ordered map from cells to values. Boards hold a few dozen cells, so the entries sit
// in one vector and a small open-addressing table indexes them; iteration follows insertion
// order, and replacing a value keeps its place.
template <class V>
class HexMap {
public:
    using Entry = std::pair<HexCoordinates, V>;

    std::size_t Count() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const Entry& At(std::size_t index) const { return _entries[index]; }

    void Clear()
    {
        _entries.clear();
        _slots.clear();
    }

    // Room for count cells without growing.
    void Reserve(std::size_t count)
    {
        _entries.reserve(count);
        std::size_t capacity = 16;
        while (capacity < count * 2) {
            capacity *= 2;
        }
        if (_slots.size() < capacity) {
            Rehash(capacity);
        }
    }

    // Inserts at the end, or replaces the value in place when the cell is present.
    void Set(HexCoordinates key, V value)
    {
        if (const int found = IndexOf(key); found >= 0) {
            _entries[static_cast<std::size_t>(found)].second = std::move(value);
            return;
        }
        _entries.emplace_back(key, std::move(value));
        if (_entries.size() * 2 > _slots.size()) {
            Rehash(_slots.empty() ? 16 : _slots.size() * 2);
        } else {
            Place(static_cast<std::int32_t>(_entries.size() - 1));
        }
    }

    bool Remove(HexCoordinates key)
    {
        const int found = IndexOf(key);
        if (found < 0) {
            return false;
        }
        _entries.erase(_entries.begin() + found);
        Rehash(_slots.size());
        return true;
    }

    bool Contains(HexCoordinates key) const { return IndexOf(key) >= 0; }

    const V* Find(HexCoordinates key) const
    {
        const int found = IndexOf(key);
        return found < 0 ? nullptr : &_entries[static_cast<std::size_t>(found)].second;
    }

    bool TryGet(HexCoordinates key, V& out) const
    {
        if (const V* value = Find(key)) {
            out = *value;
            return true;
        }
        return false;
    }

    V GetOr(HexCoordinates key, V fallback) const
    {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    // Position in iteration order, or -1.
    int IndexOf(HexCoordinates key) const
    {
        if (_slots.empty()) {
            return -1;
        }
        const std::size_t mask = _slots.size() - 1;
        for (std::size_t i = Bucket(key) & mask;; i = (i + 1) & mask) {
            const std::int32_t slot = _slots[i];
            if (slot < 0) {
                return -1;
            }
            if (_entries[static_cast<std::size_t>(slot)].first == key) {
                return slot;
            }
        }
    }

private:
    static std::size_t Bucket(HexCoordinates key)
    {
        // Spread the grid hash; nearby cells differ only in low bits.
        std::uint32_t h = static_cast<std::uint32_t>(key.GetHashCode());
        h ^= h >> 16;
        h *= 0x7feb352du;
        h ^= h >> 15;
        return h;
    }

    void Place(std::int32_t index)
    {
        const std::size_t mask = _slots.size() - 1;
        std::size_t i = Bucket(_entries[static_cast<std::size_t>(index)].first) & mask;
        while (_slots[i] >= 0) {
            i = (i + 1) & mask;
        }
        _slots[i] = index;
    }

    void Rehash(std::size_t capacity)
    {
        while (capacity < _entries.size() * 2 || capacity < 16) {
            capacity *= 2;
        }
        _slots.assign(capacity, -1);
        for (std::size_t k = 0; k < _entries.size(); ++k) {
            Place(static_cast<std::int32_t>(k));
        }
    }

    std::vector<Entry> _entries;
    std::vector<std::int32_t> _slots;
};

class Tile;
using TileMap = HexMap<Tile*>;

}  // namespace tuko
