#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tuko {

// Unordered list with a linear scan per Dequeue. The scan's tie order (index 0 first, then
// the latest of equal priorities) is what the A* routes depend on, so it is kept exactly.
template <class T>
class PriorityQueue {
public:
    void Enqueue(T item, float priority) { _elements.emplace_back(std::move(item), priority); }

    // Not allowed on an empty queue; callers test Count first.
    T Dequeue()
    {
        std::size_t best = 0;
        for (std::size_t i = _elements.size(); i-- > 0;) {
            if (_elements[i].second < _elements[best].second) {
                best = i;
            }
        }
        T item = std::move(_elements[best].first);
        _elements.erase(_elements.begin() + static_cast<std::ptrdiff_t>(best));
        return item;
    }

    std::size_t Count() const { return _elements.size(); }
    void Clear() { _elements.clear(); }

private:
    std::vector<std::pair<T, float>> _elements;
};

}  // namespace tuko
