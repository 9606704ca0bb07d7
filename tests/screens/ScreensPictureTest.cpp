// The screens drawn for real (under Xvfb in CI) at 540 x 960: each must show its content where
// its layout puts it. Saves each picture as screen_<name>.png for a look.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/TestWindow.h"

#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/GameLoop.h"
#include "screens/PauseScreen.h"
#include "screens/ScreenKit.h"
#include "screens/SettingsScreen.h"
#include "screens/StoryScreen.h"
#include "screens/TitleScreen.h"
#include "screens/VictoryScreen.h"
#include "services/LanguageManager.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using namespace tuko::engine;

// Stands in for the controls, game and world select screens. It only answers with its id, so the
// manager can switch to those screens while the test needs none of their content.
class Backdrop : public UIScreen {
public:
    explicit Backdrop(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// A copy of the rendered frame, four bytes to a pixel. It must be filled by ReadPixels before At
// or Marks is called: with a size of 0 the upper clamp bound would be -1, below the lower one.
struct Picture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};

    // At a point of the 540 x 960 layout, measured from the top left.
    glm::vec3 At(glm::vec2 p) const
    {
        // The picture is asserted to be 540 x 960, so one layout unit is one pixel. Fractions are
        // cut off and points outside fall on the nearest edge: x = 600 reads column 539.
        const int x = std::clamp(static_cast<int>(p.x), 0, size.x - 1);
        const int row = std::clamp(static_cast<int>(p.y), 0, size.y - 1);  // rows come top first
        // Rows lie one after the other, so {140, 470} starts at byte (470 * 540 + 140) * 4 =
        // 1015760. The fourth byte of the pixel is left out of the colour.
        const std::uint8_t* c = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
        return glm::vec3(c[0], c[1], c[2]) / 255.0f;
    }
    // Pixels of a box that stand out from the box's own first pixel: text and drawings do.
    int Marks(glm::vec2 min, glm::vec2 max) const
    {
        // The corner at min must lie on plain background. If it fell on a letter, the background
        // around it would be counted instead of the drawing.
        const glm::vec3 ground = At(min);
        int marks = 0;
        // Every second pixel both ways is sampled, so a count is about a quarter of the true area.
        // The box {150, 770} to {390, 800} gives 120 * 15 = 1800 samples, and its check asks for
        // more than 20 marks.
        for (float y = min.y; y < max.y; y += 2.0f) {
            for (float x = min.x; x < max.x; x += 2.0f) {
                // The distance is taken over the three channels together: a grey step of 0.2 gives
                // about 0.35 and counts, while one of 0.1 gives about 0.17 and does not.
                marks += glm::distance(At({x, y}), ground) > 0.3f ? 1 : 0;
            }
        }
        return marks;
    }
};

// One picture to take. open runs once the scene has settled and brings up the wanted screen; check
// runs after the scene is gone, so it can judge nothing but the pixels.
struct Case {
    const char* name;
    std::function<void(UIScreenManager&, StoryScreen&)> open;
    std::function<void(const Picture&)> check;
};

// Leaves room for small drawing differences: 0.06 off in all three channels gives about 0.104 and
// passes, 0.07 gives about 0.121 and fails.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 0.12f; }

const glm::vec3 kButton{0.98f, 0.74f, 0.26f};

class ScreensPicture : public ::testing::TestWithParam<Case> {};

TEST_P(ScreensPicture, ShowsItsContent)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    // A failed assertion returns from the test here, before any scene is built on a missing
    // platform or renderer.
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& platform = window.platform;
    auto& renderer = window.renderer;
    GameConfig::UseInMemory();
    EventScheduler::Clear();
    // Declared outside the block below so that the pixels outlive the scene they were taken from.
    Picture picture;
    {
        // The block ends the hook, the scene and the loop, in that order, while the window and
        // renderer they use are still alive.
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = platform->ScreenSize();
        scene.CreateNode("GameLoop").Add<GameLoop>();
        scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        ScreenKit kit(scene, platform.get());
        Node& root = scene.CreateNode("Screens");
        for (UIScreenId id : {UIScreenId::Controls, UIScreenId::Game, UIScreenId::WorldSelect}) {
            scene.CreateNode(ToString(id), &root).Add<Backdrop>(id);
        }
        // The real screens are built before the manager is added, because the manager looks for
        // its screens when it starts.
        TitleScreen::Create(kit, root);
        StoryScreen& story = StoryScreen::Create(kit, root);
        VictoryScreen::Create(kit, root);
        PauseScreen::Create(kit, root);
        SettingsScreen::Create(kit, root);
        // With the platform, as in the game: its keys move the focus, whose ring draws over all.
        auto& manager = root.AddWith<UIScreenManager>([&](UIScreenManager& m) { m.platform = platform.get(); });
        // Draws in the render phase of the loop's steps, so the last step before ReadPixels leaves
        // the finished picture. The hook refers to the scene and the renderer and must not outlive
        // them.
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(scene); });
        // One second of simulated time for the scene to start and the title to arrive, before the
        // case opens its own screen.
        for (int i = 0; i < 60; ++i) {
            loop.Step(1.0f / 60.0f);
        }
        GetParam().open(manager, story);
        // Four more simulated seconds let transitions end, so that the fixed sample points meet
        // resting content and not moving parts.
        for (int i = 0; i < 240; ++i) {
            loop.Step(1.0f / 60.0f);
        }
        ASSERT_TRUE(renderer->ReadPixels(picture.rgba, picture.size));
        ASSERT_EQ(picture.size, glm::ivec2(540, 960));
        WritePng(std::string("screen_") + GetParam().name + ".png", picture.rgba, picture.size);
    }
    // The scheduler and the configuration are reached through static calls, so what this scene
    // left in them is cleared for the next test.
    EventScheduler::Clear();
    GameConfig::UseInMemory();
    GetParam().check(picture);
}

// The case name becomes both the test's suffix and part of the png's name, so names must be unique
// and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreensPicture,
    ::testing::Values(
        Case{"title", [](UIScreenManager&, StoryScreen&) {},
             [](const Picture& p) {
                 EXPECT_GT(p.Marks({100, 100}, {440, 190}), 200) << "the logo";
                 EXPECT_GT(p.Marks({110, 270}, {430, 610}), 200) << "the brothers' vignette";
                 EXPECT_GT(p.Marks({150, 770}, {390, 800}), 20) << "tap to play";
             }},
        Case{"story",
             [](UIScreenManager& m, StoryScreen& story) {
                 // The group is chosen before the story is shown, so the first slide already comes
                 // from the intro.
                 story.SetActiveSlides(StorySlideGroup::Intro);
                 m.Transition(UIScreenId::Title, UIScreenId::Story);
             },
             [](const Picture& p) {
                 EXPECT_GT(p.At({60, 70}).b, 0.8f) << "the first picture's sky, top left";
                 EXPECT_GT(p.Marks({300, 80}, {500, 220}), 40) << "the first slide's words";
                 EXPECT_LT(p.Marks({20, 600}, {520, 660}), 5) << "the later holders are still empty";
             }},
        Case{"victory",
             [](UIScreenManager& m, StoryScreen&) {
                 // The title gives way to the game first; the victory is then shown over the game,
                 // as at the end of a level.
                 m.Transition(UIScreenId::Title, UIScreenId::Game);
                 m.Show(UIScreenId::Victory);
             },
             [](const Picture& p) {
                 EXPECT_GT(p.Marks({70, 440}, {470, 500}), 40) << "the cheer";
                 EXPECT_GT(p.Marks({120, 820}, {420, 860}), 10) << "continue";
             }},
        Case{"pause",
             [](UIScreenManager& m, StoryScreen&) {
                 m.Transition(UIScreenId::Title, UIScreenId::Game);
                 m.Show(UIScreenId::Pause);
             },
             [](const Picture& p) {
                 EXPECT_TRUE(Near(p.At({140, 470}), kButton)) << "resume";
                 EXPECT_GT(p.Marks({160, 330}, {380, 370}), 20) << "paused";
             }},
        Case{"pause_focus",
             [](UIScreenManager& m, StoryScreen&) {
                 m.Transition(UIScreenId::Title, UIScreenId::Game);
                 m.Show(UIScreenId::Pause);
                 m.GetScene().Service<KeyboardFocus>().SetVisible(true);  // as after a key
             },
             [](const Picture& p) {
                 EXPECT_TRUE(Near(p.At({140, 470}), kButton)) << "resume";
                 // The ring's bright band runs just outside the focused button's left edge.
                 bool ring = false;
                 // The band's exact column is left open: the scan goes right from x = 60 to at
                 // most 139, level with the resume button, and stops at the first nearly white
                 // pixel.
                 for (float x = 60.0f; x < 140.0f && !ring; x += 1.0f) {
                     ring = Near(p.At({x, 470}), glm::vec3(1.0f));
                 }
                 EXPECT_TRUE(ring) << "the focus ring around resume";
             }},
        Case{"settings", [](UIScreenManager& m, StoryScreen&) { m.Transition(UIScreenId::Title, UIScreenId::Settings); },
             [](const Picture& p) {
                 EXPECT_TRUE(Near(p.At({200, 340}), kButton)) << "the music slider's fill at full volume";
                 EXPECT_GT(p.Marks({170, 160}, {370, 220}), 20) << "the header";
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tuko
