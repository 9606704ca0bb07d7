// The lesson's own costs: painting its two pictures (once per run, while the screens are
// built) and building the whole tutorial screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialScreenBuilder.h"
#include "screens/TutorialSprites.h"
#include "services/LanguageManager.h"

namespace {

using namespace tuko;

// Both pictures are painted anew and released in each pass, so the time is the sum of the two,
// including their memory.
void BM_TutorialPicturesPaint(benchmark::State& state)
{
    for (auto _ : state) {
        auto arrow = PaintTutorialArrow(128, 192);
        auto tap = PaintTapIcon(40);
        benchmark::DoNotOptimize(arrow->Pixels().data());
        benchmark::DoNotOptimize(tap->Pixels().data());
    }
}
BENCHMARK(BM_TutorialPicturesPaint)->Unit(benchmark::kMillisecond);

void BM_TutorialScreenBuild(benchmark::State& state)
{
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    // The language manager is in the scene before the kit and the screen are made. Its function
    // returns a fixed language, so the texts do not depend on the machine.
    scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
    engine::HeadlessPlatform platform;
    ScreenKit kit(scene, &platform);
    for (auto _ : state) {
        engine::Node& root = scene.CreateNode("Screens");
        BuildTutorialScreen(kit, root, {});
        state.PauseTiming();
        // Removing the finished screen with the clock stopped keeps teardown out of the time and
        // stops old screens from piling up in the scene.
        scene.DestroyImmediate(root);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TutorialScreenBuild)->Unit(benchmark::kMicrosecond);

}  // namespace
