#include "engine/platform/MainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace tuko::engine {

#ifdef __EMSCRIPTEN__

namespace {

void RunFrame(void* state)
{
    auto* body = static_cast<MainLoopBody*>(state);
    if (!body->Frame()) {
        emscripten_cancel_main_loop();
        body->Finish();
        delete body;
    }
}

}  // namespace

int RunMainLoop(std::unique_ptr<MainLoopBody> body)
{
    // 0: paced by the page's animation frames; false: return to the caller, whose stack is
    // gone by the next frame (hence a body that owns everything it needs).
    emscripten_set_main_loop_arg(RunFrame, body.release(), 0, false);
    return 0;
}

#else

int RunMainLoop(std::unique_ptr<MainLoopBody> body)
{
    while (body->Frame()) {
    }
    return body->Finish();
}

#endif

}  // namespace tuko::engine
