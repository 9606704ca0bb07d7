#pragma once

#include <functional>

namespace tuko::engine {

class FrameLoop;
struct Display;

// How a run of frames goes. Played by hand, each frame steps by the time that passed (at most a
// quarter second, so a stall never becomes a leap); scripted runs step a fixed 1/60 s and present
// without waiting for the screen, so they give the same frames on every machine.
struct FrameRun {
    bool fixedStep = false;
    int frames = 0;  // stop once this many frames are shown; 0: until the loop quits
    // After a frame's step, before it is shown, with the frame number from 1; false ends the run
    // without showing it (a screenshot taken, a benchmark done).
    std::function<bool(int frame)> beforePresent;
    // Once the frame is on screen.
    std::function<void(int frame)> afterPresent;
};

// A run taken one frame at a time: the body of the frame loop.
class FrameRunner {
public:
    FrameRunner(FrameLoop& loop, Display& display, const FrameRun& run);
    // One frame; false once the loop has quit or the run has ended.
    bool Step();

private:
    FrameLoop& _loop;
    Display& _display;
    const FrameRun& _run;
    double _last = 0.0;
    int _frame = 0;
};

// The one frame loop of every executable: runs frames until the loop quits or the run ends.
// In the browser the page calls each frame from its animation callback instead, and this never
// returns: everything the caller built stays where it is for the frames to come, and once the
// run ends the page is told the game has closed.
void RunFrames(FrameLoop& loop, Display& display, const FrameRun& run);

}  // namespace tuko::engine
