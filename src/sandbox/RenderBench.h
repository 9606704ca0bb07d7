#pragma once

#include <chrono>

namespace tuko::engine {
class FrameLoop;
class Scene;
struct Display;
}  // namespace tuko::engine

namespace tuko::sandbox {

// Times frames of a fixed heavy scene (about 2000 meshes under a turning view) and prints the
// median and 95th percentile, the draw calls and how often the shadow map was redrawn. `start`
// is when the process began, for the time to the first frame.
int RunRenderBench(engine::Display& display, engine::FrameLoop& loop, engine::Scene& scene,
                   std::chrono::steady_clock::time_point start);

}  // namespace tuko::sandbox
