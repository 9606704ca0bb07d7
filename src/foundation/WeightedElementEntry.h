#pragma once

namespace tuko {

// A weighted choice as authored in settings; the owner feeds these into a WeightedPool.
template <class T>
struct WeightedElementEntry {
    T Element{};
    float Weight = 0.0f;
};

}  // namespace tuko
