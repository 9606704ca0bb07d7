/*
 * Times interface transitions and the handling of screen requests. Two benchmarks share a board of
 * tiles under one composite: the first steps the frame loop while a wave runs, the second times
 * just the call that starts it. The third queues requests on a screen manager over bare screens
 * and times working them off. Each benchmark builds its own loop and scene, and resetting or
 * queueing is done with the clock stopped.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "foundation/GameConfig.h"
#include "ui/SpatialTransitionable.h"
#include "ui/TransitionableComposite.h"
#include "ui/UIScreenManager.h"

namespace {

using namespace tuko;

// The tiles are given the address of the settings held here, so a board must stay in place while
// they animate. The composite belongs to the scene.
struct Board {
    explicit Board(engine::Scene& scene);
    SpatialTransitionableSettings settings;
    TransitionableComposite* composite = nullptr;
};

// 200 board-tile-like children moving, turning and scaling in, twenty order steps.
Board::Board(engine::Scene& scene)
{
    // 200 tiles with three channels need 600 tweens at once, so room for them is set up before the
    // first wave.
    scene.Service<engine::Tweens>().SetCapacity(1000, 250);  // three channels per tile
    settings.movementEnabled = settings.rotationEnabled = settings.scaleEnabled = true;
    settings.movement = {0, -1, 0};
    settings.rotation = {0, 60, 0};
    settings.movementShowDuration = settings.rotationShowDuration = settings.scaleShowDuration = 0.4f;
    settings.movementHideDuration = settings.rotationHideDuration = settings.scaleHideDuration = 0.4f;

    engine::Node& root = scene.CreateNode("Board");
    composite = &root.Add<TransitionableComposite>();
    for (int i = 0; i < 200; ++i) {
        engine::Node& tile = scene.CreateNode("Tile", &root);
        tile.SetLocalPosition({static_cast<float>(i % 15), 0, static_cast<float>(i / 15)});
        auto& t = tile.Add<SpatialTransitionable>(&settings);
        // Ten tiles share each order step: tiles 0, 20, 40 and so on up to 180 go first.
        t.showOrder = t.hideOrder = i % 20;
        composite->transitionables.push_back(&t);
    }
}

// One frame of the wave's animation.
void BM_Ui_CompositeOf200SpatialFrame(benchmark::State& state)
{
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    Board board(scene);
    TransitionableComposite& composite = *board.composite;
    // A wave lasts 19 x 0.05 + 0.4 s; frames sample it evenly, restarting when it ends.
    composite.Show(0);
    bool showing = true;
    for (auto _ : state) {
        loop.Step(1.0f / 60.0f);
        // Waves alternate between showing and hiding, so either end state means it is time to turn
        // round. At 60 frames a second a wave of 1.35 s takes about 81 steps.
        if (composite.State() == TransitionState::ShowFinish || composite.State() == TransitionState::HideFinish) {
            state.PauseTiming();
            showing = !showing;
            showing ? composite.Show(0) : composite.Hide(0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Ui_CompositeOf200SpatialFrame)->Unit(benchmark::kMicrosecond);

// The Show call that starts the wave (600 tweens), and the instant hide that resets it.
void BM_Ui_CompositeOf200SpatialShowCall(benchmark::State& state)
{
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    Board board(scene);
    for (auto _ : state) {
        board.composite->Show(0);
        state.PauseTiming();
        // Puts the tiles back to hidden, so that the next Show has a whole wave to start again.
        board.composite->HideInstant();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Ui_CompositeOf200SpatialShowCall)->Unit(benchmark::kMicrosecond);

// A screen with an id and no content, which leaves the manager's own work to be measured. Pause
// alone is a popup.
class BenchScreen : public UIScreen {
public:
    explicit BenchScreen(UIScreenId id) : _id(id) { isPopup = id == UIScreenId::Pause; }
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// Twenty show, hide and transition requests worked off in one frame step.
void BM_Ui_ScreenManager20Requests(benchmark::State& state)
{
    GameConfig::UseInMemory();
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    engine::Node& root = scene.CreateNode("Screens");
    const UIScreenId ids[] = {UIScreenId::Controls, UIScreenId::Title, UIScreenId::Settings, UIScreenId::Pause,
        UIScreenId::WorldSelect, UIScreenId::LevelSelect};
    for (const UIScreenId id : ids) {
        scene.CreateNode(ToString(id), &root).Add<BenchScreen>(id);
    }
    auto& manager = root.Add<UIScreenManager>();
    // One frame runs before timing, so that first-frame work is not counted.
    loop.Step(0.016f);
    for (auto _ : state) {
        state.PauseTiming();
        // Five rounds of four requests make the twenty. A round ends on the title screen where it
        // began, so rounds and passes can follow each other without a reset.
        for (int i = 0; i < 5; ++i) {
            manager.Transition(UIScreenId::Title, UIScreenId::WorldSelect);
            manager.Show(UIScreenId::Pause);
            manager.Hide(UIScreenId::Pause);
            manager.Transition(UIScreenId::WorldSelect, UIScreenId::Title);
        }
        state.ResumeTiming();
        manager.ProcessRequests();
    }
}
BENCHMARK(BM_Ui_ScreenManager20Requests)->Unit(benchmark::kMicrosecond);

}  // namespace
