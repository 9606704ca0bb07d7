#pragma once

#include <algorithm>

namespace tuko {

// Game speed as one value; never below zero.
class GameState {
public:
    float Timescale() const { return _timescale; }
    void SetTimescale(float value) { _timescale = std::max(value, 0.0f); }

private:
    float _timescale = 1.0f;
};

}  // namespace tuko
