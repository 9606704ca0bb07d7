#include "engine/runtime/FrameRun.h"

#include <algorithm>

#include "engine/core/FrameLoop.h"
#include "engine/runtime/Display.h"

namespace tuko::engine {

void RunFrames(FrameLoop& loop, Display& display, const FrameRun& run)
{
    constexpr float kFixedStep = 1.0f / 60.0f;
    constexpr double kLongestStep = 0.25;
    IPlatform& platform = *display.platform;
    if (display.window && run.fixedStep) {
        display.window->SetPacing(false);
    }
    double last = platform.Now();
    for (int frame = 1; !loop.QuitRequested(); ++frame) {
        float dt = kFixedStep;
        if (!run.fixedStep) {
            const double now = platform.Now();
            dt = static_cast<float>(std::clamp(now - last, 0.0, kLongestStep));
            last = now;
        }
        loop.Step(dt);
        if (run.beforePresent && !run.beforePresent(frame)) {
            return;
        }
        platform.Present();
        if (run.afterPresent) {
            run.afterPresent(frame);
        }
        if (run.frames > 0 && frame >= run.frames) {
            return;
        }
    }
}

}  // namespace tuko::engine
