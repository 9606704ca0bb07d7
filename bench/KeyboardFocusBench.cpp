/*
 * Measures keyboard focus on a screen of 10, 60 or 200 buttons. Grid builds the screen, shows it
 * through the screen manager and runs frames before it makes the focus visible, so both benchmarks
 * start from a screen already up. One then times the per-frame refresh and the other times arrow
 * presses.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIButton.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"

namespace {

using namespace tuko;

// Answers to the Settings id, which has to be the one Grid passes to the manager's Show.
class GridScreen : public UIScreen {
public:
    UIScreenId Id() const override { return UIScreenId::Settings; }
};

// A screen of N shown buttons in a grid (a hub has a few dozen stops), the focus on one.
struct Grid {
    explicit Grid(int buttons);
    ~Grid() { GameConfig::UseInMemory(); }
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    KeyboardFocus* focus = nullptr;
};

// The order matters: preferences go in memory before any node exists, the buttons are listed on
// the screen before it is shown, and the focus is fetched last.
Grid::Grid(int buttons)
{
    GameConfig::UseInMemory();
    engine::Node& root = scene.CreateNode("Screens");
    engine::Node& screenNode = scene.CreateNode("Grid", &root);
    screenNode.Add<engine::RectTransform>();
    screenNode.Add<engine::Canvas>();
    auto& screen = screenNode.Add<GridScreen>();
    for (int i = 0; i < buttons; ++i) {
        engine::Node& node = scene.CreateNode("Button" + std::to_string(i), &screenNode);
        auto& rect = node.Add<engine::RectTransform>();
        rect.sizeDelta = {40, 40};
        // Ten columns 50 apart, centred on x = 0, with rows going up from -400. Button 23 is
        // column 3, row 2: x = 150 - 225 = -75, y = 100 - 400 = -300.
        rect.SetAnchoredPosition({static_cast<float>(i % 10) * 50.0f - 225.0f, static_cast<float>(i / 10) * 50.0f - 400.0f});
        auto& image = node.Add<engine::Image>();
        auto& button = node.Add<UIButton>();
        button.raycastable = &image;
        screen.transitionables.push_back(&button);
    }
    auto& manager = root.Add<UIScreenManager>();
    loop.Step(1.0f / 60.0f);
    manager.Show(UIScreenId::Settings);
    // 120 frames give the screen two seconds of game time to come up before the focus is
    // refreshed.
    for (int i = 0; i < 120; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    focus = &scene.Service<KeyboardFocus>();
    focus->SetVisible(true);
    focus->Refresh();
}

// What the focus ring asks every frame: settle the focus, frame the focused target.
void BM_Ui_KeyboardFocusFrame(benchmark::State& state)
{
    Grid grid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        grid.focus->Refresh();
        FocusTarget* current = grid.focus->Current();
        // With nothing focused, current is null and an empty optional stands in for the rectangle.
        benchmark::DoNotOptimize(current ? current->FocusRect() : std::nullopt);
    }
}
BENCHMARK(BM_Ui_KeyboardFocusFrame)->Arg(10)->Arg(60)->Arg(200);

// One arrow press: the nearest target that way among them all.
void BM_Ui_KeyboardFocusArrow(benchmark::State& state)
{
    Grid grid(static_cast<int>(state.range(0)));
    const engine::Key arrows[] = {engine::Key::Right, engine::Key::Down, engine::Key::Left, engine::Key::Up};
    int step = 0;
    for (auto _ : state) {
        // Each arrow is pressed three times before the next: steps 0-2 go right, 3-5 down, 6-8
        // left, 9-11 up, and step 12 goes right again. The focus is thus sent round a loop instead
        // of being pushed against one edge.
        grid.focus->HandleKey(arrows[(step++ / 3) % 4]);
    }
}
BENCHMARK(BM_Ui_KeyboardFocusArrow)->Arg(10)->Arg(60)->Arg(200);

}  // namespace
