#include "app/campaign/CampaignRun.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

#include "app/campaign/CampaignDriver.h"
#include "app/campaign/CampaignLog.h"
#include "app/campaign/LogicFrameMeter.h"
#include "app/campaign/TapInjector.h"
#include "engine/core/FrameLoop.h"
#include "engine/runtime/Display.h"
#include "engine/runtime/FrameRun.h"

namespace tuko::app {
namespace {

// What one frame's logic may take, so a 60 Hz frame keeps room for drawing.
constexpr double kFrameBudgetMs = 2.0;

}  // namespace

int RunCampaign(const CampaignOptions& options, GameScene& game, ScreenSet& hubs, engine::Display& display, engine::FrameLoop& loop)
{
    CampaignLog log(loop);
    TapInjector taps(TapInjector::FingerOf(display), *display.platform);
    CampaignDriver driver(hubs, game, taps, log, options.untilLevel);
    engine::SequenceHandle play = loop.GetSequencer().Start(driver.Run());

    LogicFrameMeter meter(kFrameBudgetMs, static_cast<std::size_t>(std::max(options.slowFramesShown, 1)));
    engine::FrameRun run;
    run.fixedStep = options.fixedStep;
    // Logic ends once the late updates (tweens, animators) are done, before the frame is drawn.
    // Hooks of a phase run in the order they were added: this one comes after the game's own.
    const engine::Subscription logicDone =
        loop.AddHook(engine::FramePhase::LateUpdate, [&](float) { meter.End(driver.CurrentScreen()); });
    run.beforePresent = [&](int /*frame*/) {
        if (log.SinceProgress() > options.watchdogSeconds) {
            log.Fail("nothing happened for " + std::to_string(static_cast<int>(options.watchdogSeconds)) + " s of game time, waiting for " +
                     log.WaitingFor());
        }
        return !driver.Done() && !log.Failed();
    };
    run.afterPresent = [&meter](int /*frame*/) { meter.Begin(); };
    meter.Begin();
    engine::RunFrames(loop, display, run);
    play.Stop();

    const LogicFrameMeter::SlowFrame& worst = meter.Worst();
    std::printf("frames %d, worst logic frame %.2f ms (frame %d, on %s), mean %.3f ms, %d over %.0f ms\n", meter.Frames(),
                worst.milliseconds, worst.frame, ToString(worst.screen), meter.MeanMilliseconds(), meter.OverBudget(), kFrameBudgetMs);
    if (options.slowFramesShown > 0) {
        for (const LogicFrameMeter::SlowFrame& slow : meter.Slowest()) {
            std::printf("  slow frame %d: %.2f ms on %s\n", slow.frame, slow.milliseconds, ToString(slow.screen));
        }
    }
    std::fflush(stdout);
    if (log.Failed()) {
        std::fprintf(stderr, "tuko: the campaign stopped on the %s screen: %s\n", ToString(driver.CurrentScreen()), log.Failure().c_str());
        return 1;
    }
    if (!driver.Done()) {
        std::fprintf(stderr, "tuko: the game ended before the campaign did (on the %s screen)\n", ToString(driver.CurrentScreen()));
        return 1;
    }
    return 0;
}

}  // namespace tuko::app
