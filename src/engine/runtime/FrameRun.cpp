#include "engine/runtime/FrameRun.h"

#include <algorithm>
#include <cstddef>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/FrameLoop.h"
#include "engine/core/FreeMemory.h"
#include "engine/runtime/Display.h"

namespace tuko::engine {

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;
constexpr double kLongestStep = 0.25;
// Every two seconds, freed memory past 2 MB goes back to the system.
constexpr int kFreeMemoryCheckFrames = 120;
constexpr std::size_t kFreeMemoryKept = std::size_t{2} << 20;

#ifdef __EMSCRIPTEN__
void StepInPage(void* runner)
{
    if (!static_cast<FrameRunner*>(runner)->Step()) {
        emscripten_cancel_main_loop();
        // clang-format off
        EM_ASM({ if (Module['onGameClosed']) Module['onGameClosed'](); });
        // clang-format on
    }
}
#endif

}  // namespace

FrameRunner::FrameRunner(FrameLoop& loop, Display& display, const FrameRun& run) : _loop(loop), _display(display), _run(run)
{
    if (_display.window && _run.fixedStep) {
        _display.window->SetPacing(false);
    }
    _last = _display.platform->Now();
}

bool FrameRunner::Step()
{
    if (_loop.QuitRequested()) {
        return false;
    }
    const int frame = ++_frame;
    float dt = kFixedStep;
    if (!_run.fixedStep) {
        const double now = _display.platform->Now();
        dt = static_cast<float>(std::clamp(now - _last, 0.0, kLongestStep));
        _last = now;
    }
    _loop.Step(dt);
    if (frame % kFreeMemoryCheckFrames == 0) {
        ReturnFreeMemory(kFreeMemoryKept);
    }
    if (_run.beforePresent && !_run.beforePresent(frame)) {
        return false;
    }
    _display.platform->Present();
    if (_run.afterPresent) {
        _run.afterPresent(frame);
    }
    return _run.frames <= 0 || frame < _run.frames;
}

void RunFrames(FrameLoop& loop, Display& display, const FrameRun& run)
{
    FrameRunner runner(loop, display, run);
#ifdef __EMSCRIPTEN__
    // Paced by the page's animation frames. Handing the loop over throws past the callers
    // without unwinding them (the build catches no C++ exceptions, so no destructor runs), and
    // their stack stays reserved: the scene they built lives on for the frames.
    emscripten_set_main_loop_arg(StepInPage, &runner, 0, true);
#else
    while (runner.Step()) {
    }
#endif
}

}  // namespace tuko::engine
