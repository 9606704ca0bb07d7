// Creatures drawn for real (under Xvfb in CI) around a level in mid-play on a portrait phone
// screen: they must cover a fair patch of it, not vanish into specks. Saves the picture as
// world_agents_picture.png for a look.
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "tests/common/BoardOnStage.h"
#include "tests/common/TestWindow.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "progression/themes/AllowedRewardsData.h"
#include "puzzle/GameController.h"
#include "world/agents/WorldAgent.h"
#include "world/agents/WorldAgentController.h"
#include "world/agents/WorldAgentHost.h"

namespace tuko {
namespace {

using namespace tuko::engine;

// Pixels whose colour differs clearly between two pictures of the same size.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
        const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
        count += d > 60 ? 1 : 0;
    }
    return count;
}

TEST(WorldAgentPicture, CreaturesAroundALevelReadOnAPhoneScreen)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& platform = window.platform;
    auto& renderer = window.renderer;

    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();
    const WorldData& world = loaded.catalogue->worlds.back();

    EventScheduler::Clear();
    {
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = platform->ScreenSize();
        ThemeLibrary library(scene, *loaded.catalogue);
        AllowedRewardsData rewards;
        rewards.entries = {library.Reward("A", "a_gulls"), library.Reward("C", "c_turtles")};
        BoardStage stage(scene, *library.Theme("A"), &rewards);
        auto& controller = scene.CreateNode("World Agents").Add<WorldAgentController>();
        controller.settings._maxSimultaneousFlyingAgents = 2;
        controller.settings._flyingAgentInterval = 1.5f;
        controller.Random() = RandomSource(7);
        WorldAgentHost host(controller);
        stage.Board().worldAgents = &host;
        bool draw = false;  // only the pictures looked at: software GL is slow
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) {
            if (draw) {
                renderer->Render(scene);
            }
        });

        ASSERT_TRUE(test::GenerateLevel(loop, stage, world.levels.back()->GetParameters(), true));
        ASSERT_TRUE(test::ShowBoard(loop, stage, 900));
        for (int i = 0; i < 150; ++i) {
            draw = i >= 148;
            loop.Step(1.0f / 60.0f);
        }

        std::vector<std::uint8_t> with, without;
        glm::ivec2 size;
        ASSERT_TRUE(renderer->ReadPixels(with, size));
        WritePng("world_agents_picture.png", with, size);
        std::vector<WorldAgent*> agents = controller.FlyingAgents();
        agents.insert(agents.end(), controller.WaterAgents().begin(), controller.WaterAgents().end());
        ASSERT_EQ(agents.size(), 3u);
        for (WorldAgent* agent : agents) {
            agent->Renderer()->SetEnabled(false);
        }
        loop.Step(1e-4f);  // the same moment, drawn without them
        ASSERT_TRUE(renderer->ReadPixels(without, size));

        // Two gulls in the air, about a tile across each, and a turtle unless the rings hide it.
        const int covered = Differing(with, without);
        EXPECT_GT(covered, 600) << covered << " pixels";
        std::printf("creatures cover %d pixels\n", covered);
        stage.Board().worldAgents = nullptr;
    }
    EventScheduler::Clear();
}

}  // namespace
}  // namespace tuko
