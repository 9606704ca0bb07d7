/*
 * Counts play time as whole seconds plus a fraction, gated by a block counter: Stop adds a block,
 * Start removes one, and Start sets the clock running only when none are left.
 */
#include "puzzle/PlayTimer.h"

#include <algorithm>
#include <cmath>

namespace tuko {

void PlayTimer::Advance(float unscaledDeltaTime)
{
    if (!_running) {
        return;
    }
    _fraction += unscaledDeltaTime;
    if (_fraction >= 1.0f) {
        _fraction -= 1.0f;
        _seconds += 1;
    }
    if (_seconds >= MaxSeconds) {
        _seconds = MaxSeconds;
        _running = false;
    }
}

void PlayTimer::Start(bool solved)
{
    // Clamped at zero, so a surplus Start is not saved up against a later Stop.
    _blocks = std::max(_blocks - 1, 0);
    if (_blocks == 0) {
        _running = !solved && _seconds < MaxSeconds;
    }
}

void PlayTimer::Stop()
{
    _running = false;
    _blocks += 1;
}

void PlayTimer::Reset()
{
    _running = false;
    _fraction = 0.0f;
    _seconds = 0;
}

void PlayTimer::Restore(double elapsedSeconds)
{
    // Truncated before clamping: 75.25 gives 75 whole seconds and carries 0.25.
    const double whole = std::clamp(std::trunc(elapsedSeconds), 0.0, static_cast<double>(MaxSeconds));
    _seconds = static_cast<std::int32_t>(whole);
    // Only the fraction of the running second is carried; a time at the cap keeps none.
    _fraction = _seconds >= MaxSeconds ? 0.0f : static_cast<float>(elapsedSeconds - whole);
}

}  // namespace tuko
