/*
 * Each frame's time goes into running totals and into a small heap of the slowest frames, so
 * memory stays fixed however long the run is. Begin must come before End, which measures from the
 * last start.
 */
#include "app/campaign/LogicFrameMeter.h"

#include <algorithm>

namespace tuko::app {
namespace {

// Reversed on purpose: the standard heap then keeps the fastest kept frame in front, the one to
// replace.
bool Slower(const LogicFrameMeter::SlowFrame& a, const LogicFrameMeter::SlowFrame& b)
{
    return a.milliseconds > b.milliseconds;
}

}  // namespace

LogicFrameMeter::LogicFrameMeter(double budgetMilliseconds, std::size_t slowestKept)
    : _budget(budgetMilliseconds), _kept(std::max<std::size_t>(slowestKept, 1))
{
    _slowest.reserve(_kept);
}

double LogicFrameMeter::End(UIScreenId screen)
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - _start).count();
    Record(ms, screen);
    return ms;
}

void LogicFrameMeter::Record(double milliseconds, UIScreenId screen)
{
    ++_frames;
    _total += milliseconds;
    _overBudget += milliseconds > _budget ? 1 : 0;
    const SlowFrame frame{_frames, milliseconds, screen};
    if (_slowest.empty() || milliseconds > _worst.milliseconds) {
        _worst = frame;
    }
    // With two kept, times 5, 9 and 7 leave 9 and 7: 7 beats the front, 5. A tie with the front
    // changes nothing.
    if (_slowest.size() < _kept) {
        _slowest.push_back(frame);
        std::push_heap(_slowest.begin(), _slowest.end(), Slower);
    } else if (milliseconds > _slowest.front().milliseconds) {
        std::pop_heap(_slowest.begin(), _slowest.end(), Slower);
        _slowest.back() = frame;
        std::push_heap(_slowest.begin(), _slowest.end(), Slower);
    }
}

std::vector<LogicFrameMeter::SlowFrame> LogicFrameMeter::Slowest() const
{
    std::vector<SlowFrame> out = _slowest;
    std::sort(out.begin(), out.end(), [](const SlowFrame& a, const SlowFrame& b) {
        return a.milliseconds != b.milliseconds ? a.milliseconds > b.milliseconds : a.frame < b.frame;
    });
    return out;
}

}  // namespace tuko::app
