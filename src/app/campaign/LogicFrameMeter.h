#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "ui/UIScreenId.h"

namespace tuko::app {

// Wall-clock time of each frame's logic (events, physics, updates, sequences, tweens), from the
// frame's start to the end of its late update, without drawing or presenting: the worst, the
// average, how many went over a budget, and the slowest few with the screen they ran on.
class LogicFrameMeter {
public:
    struct SlowFrame {
        int frame = 0;  // counted from 1
        double milliseconds = 0.0;
        UIScreenId screen = UIScreenId::None;
    };

    LogicFrameMeter(double budgetMilliseconds, std::size_t slowestKept);

    void Begin() { _start = Clock::now(); }
    // Ends the frame begun last, on this screen; its time in milliseconds.
    double End(UIScreenId screen);
    // Counts a frame that took this long, as End does.
    void Record(double milliseconds, UIScreenId screen);

    int Frames() const { return _frames; }
    double WorstMilliseconds() const { return _slowest.empty() ? 0.0 : _worst.milliseconds; }
    const SlowFrame& Worst() const { return _worst; }
    double MeanMilliseconds() const { return _frames > 0 ? _total / _frames : 0.0; }
    int OverBudget() const { return _overBudget; }
    double BudgetMilliseconds() const { return _budget; }
    // The slowest frames kept, slowest first.
    std::vector<SlowFrame> Slowest() const;

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start = Clock::now();
    double _budget;
    std::size_t _kept;
    int _frames = 0;
    int _overBudget = 0;
    double _total = 0.0;
    SlowFrame _worst;
    std::vector<SlowFrame> _slowest;  // a heap with the fastest of the kept frames on top
};

}  // namespace tuko::app
