#pragma once

#include <chrono>

namespace tuko::app {

// Wall-clock time of each frame's logic (events, physics, updates, sequences, tweens), from the
// frame's start to the end of its late update, without drawing or presenting: the worst and the
// average over a run.
class LogicFrameMeter {
public:
    void Begin() { _start = Clock::now(); }
    // The frame's time in milliseconds.
    double End();

    int Frames() const { return _frames; }
    double WorstMilliseconds() const { return _worst; }
    double MeanMilliseconds() const { return _frames > 0 ? _total / _frames : 0.0; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start = Clock::now();
    int _frames = 0;
    double _worst = 0.0;
    double _total = 0.0;
};

}  // namespace tuko::app
