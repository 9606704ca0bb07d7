#include "app/campaign/LogicFrameMeter.h"

#include <algorithm>

namespace tuko::app {

double LogicFrameMeter::End()
{
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - _start).count();
    ++_frames;
    _worst = std::max(_worst, ms);
    _total += ms;
    return ms;
}

}  // namespace tuko::app
