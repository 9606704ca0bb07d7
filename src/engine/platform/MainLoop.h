#pragma once

#include <memory>

namespace tuko::engine {

// What runs once per display frame, and owns whatever those frames need.
class MainLoopBody {
public:
    virtual ~MainLoopBody() = default;
    // One frame; false once the game has ended.
    virtual bool Frame() = 0;
    // After the last frame, before the body goes: tidies up and gives the exit status.
    virtual int Finish() { return 0; }
};

// On the desktop, runs frames until one returns false and returns Finish()'s status. In the
// browser the page owns the loop: this returns 0 at once, frames come from the page's animation
// callback, and the body is finished and destroyed after its last frame.
int RunMainLoop(std::unique_ptr<MainLoopBody> body);

}  // namespace tuko::engine
