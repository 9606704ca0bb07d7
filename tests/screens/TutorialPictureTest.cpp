// A step of the lesson drawn for real (under Xvfb in CI) at 540 x 960: the instruction panel,
// an arrow over the tile to pick and that tile glowing. Saves the picture as
// screen_tutorial.png for a look.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/BoardOnStage.h"
#include "tests/common/TestWindow.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "puzzle/GameController.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialScreen.h"
#include "screens/TutorialScreenBuilder.h"
#include "services/LanguageManager.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using namespace tuko::engine;

class Backdrop : public UIScreen {
public:
    explicit Backdrop(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// A pixel at a screen point (origin bottom-left, as pointers and the camera count).
glm::vec3 PixelAt(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, glm::vec2 screen)
{
    const int x = std::clamp(static_cast<int>(screen.x), 0, size.x - 1);
    const int row = std::clamp(size.y - 1 - static_cast<int>(screen.y), 0, size.y - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

// Pixels of a box (screen points) close to a colour.
int CountNear(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, glm::vec2 min, glm::vec2 max, glm::vec3 colour)
{
    int count = 0;
    for (float y = min.y; y < max.y; y += 1.0f) {
        for (float x = min.x; x < max.x; x += 1.0f) {
            count += glm::distance(PixelAt(rgba, size, {x, y}), colour) < 0.15f ? 1 : 0;
        }
    }
    return count;
}

TEST(TutorialPicture, AStepShowsItsTextItsArrowAndItsGlowingTile)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();
    GameConfig::UseInMemory();
    EventScheduler::Clear();
    {
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = window.platform->ScreenSize();
        scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        ThemeLibrary library(scene, *loaded.catalogue);
        BoardStage stage(scene, *library.DefaultTheme(), nullptr);
        ScreenKit kit(scene, window.platform.get());
        Node& root = scene.CreateNode("Screens");
        for (UIScreenId id : {UIScreenId::Controls, UIScreenId::Story}) {
            scene.CreateNode(ToString(id), &root).Add<Backdrop>(id);
        }
        TutorialScreen& tutorial = BuildTutorialScreen(kit, root, {stage.cameraHolder, nullptr, nullptr});
        auto& manager = root.Add<UIScreenManager>();
        manager.platform = window.platform.get();
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) { window.renderer->Render(scene); });

        ASSERT_TRUE(test::GenerateLevel(loop, stage, loaded.catalogue->tutorialLevel->GetParameters(), true));
        manager.Transition(UIScreenId::Controls, UIScreenId::Tutorial);
        // Tapped through to the step that asks for the first tile of the hint pair.
        auto& dispatcher = scene.Service<PointerDispatcher>();
        for (int frame = 0; frame < 60 * 30 && tutorial.Step() < 3; ++frame) {
            loop.Step(1.0f / 60.0f);
            if (const std::vector<glm::vec2> taps = tutorial.SuggestedTaps(); !taps.empty()) {
                dispatcher.Process({PointerAction::Press, 0, taps.front(), {0, 0}});
                dispatcher.Process({PointerAction::Release, 0, taps.front(), {0, 0}});
            }
        }
        ASSERT_EQ(tutorial.Step(), 3);
        for (int i = 0; i < 90; ++i) {
            loop.Step(1.0f / 60.0f);
        }
        const std::vector<glm::vec2> target = tutorial.SuggestedTaps();
        ASSERT_EQ(target.size(), 1u);
        ASSERT_EQ(tutorial.HighlightedTiles().size(), 1u);
        EXPECT_TRUE(tutorial.HighlightedTiles().front()->IsHighlightPulsing());

        std::vector<std::uint8_t> pixels;
        glm::ivec2 size;
        ASSERT_TRUE(window.renderer->ReadPixels(pixels, size));
        ASSERT_EQ(size, glm::ivec2(540, 960));
        WritePng("screen_tutorial.png", pixels, size);

        // The panel's white words on its dark blue, across the top under the characters' windows.
        EXPECT_GT(CountNear(pixels, size, {40, 610}, {500, 780}, glm::vec3(1.0f)), 300) << "the instruction text";
        EXPECT_GT(CountNear(pixels, size, {40, 610}, {500, 780}, kit.style.panel), 20000) << "the panel behind it";
        // The arrow's yellow just above the tile it points at.
        const glm::vec2 t = target.front();
        EXPECT_GT(CountNear(pixels, size, {t.x - 70, t.y + 10}, {t.x + 70, t.y + 120}, {1.0f, 0.86f, 0.28f}), 300) << "the arrow";
        EXPECT_GT(t.y, 80.0f);
        EXPECT_LT(t.y + 120.0f, 600.0f) << "the tile and its arrow stand clear of the panel";
    }
    EventScheduler::Clear();
    GameConfig::UseInMemory();
}

}  // namespace
}  // namespace tuko
