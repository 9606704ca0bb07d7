#pragma once

#include <cstdint>

namespace tuko {

// The play time of a board in whole seconds and the running fraction. Every Stop needs its own
// Start before the clock runs again; it starts blocked once, so the first Start (when the board
// has fully appeared) is the one that lets it run.
class PlayTimer {
public:
    static constexpr std::int32_t MaxSeconds = 5999;

    // At most one second per call: a long frame is caught up over the following ones.
    void Advance(float unscaledDeltaTime);
    // Lifts one block; with none left the clock runs, unless the board is solved or the clock full.
    void Start(bool solved);
    // Adds a block.
    void Stop();
    // The board is solved: the clock stops for good, blocks untouched.
    void Halt() { _running = false; }
    // A new board: nothing played yet. The blocks stay, since they belong to whoever set them.
    void Reset();
    // A saved board's time: whole seconds up to the cap, and the fraction of the running one.
    void Restore(double elapsedSeconds);

    bool IsRunning() const { return _running; }
    std::int32_t Seconds() const { return _seconds; }
    float Timer() const { return static_cast<float>(_seconds) + _fraction; }

private:
    bool _running = false;
    float _fraction = 0.0f;
    std::int32_t _blocks = 1;
    std::int32_t _seconds = 0;
};

}  // namespace tuko
