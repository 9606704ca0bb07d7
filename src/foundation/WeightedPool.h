#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/RandomSource.h"

namespace tuko {

// Weighted random pick. Each GetElement consumes exactly one draw; the element added last owns
// the lowest slice of [0, total).
template <class T>
class WeightedPool {
public:
    WeightedPool() = default;
    explicit WeightedPool(std::int32_t seed) : _rng(seed) {}

    void Add(T element, float weight)
    {
        _elements.push_back(std::move(element));
        _weights.push_back(weight);
        _totalWeight += weight;
    }

    void Clear()
    {
        _elements.clear();
        _weights.clear();
        _totalWeight = 0.0f;
    }

    std::size_t Count() const { return _elements.size(); }

    // Callers never draw from an empty pool; should rounding run past the list, the first
    // element is returned (it owns the top of the range).
    const T& GetElement()
    {
        const double u = _rng.NextDouble();
        float r = static_cast<float>(static_cast<double>(_totalWeight) * u);
        for (std::size_t i = _elements.size(); i-- > 0;) {
            if (r < _weights[i]) {
                return _elements[i];
            }
            r -= _weights[i];
        }
        return _elements.front();
    }

private:
    RandomSource _rng;
    std::vector<T> _elements;
    std::vector<float> _weights;
    float _totalWeight = 0.0f;
};

}  // namespace tuko
