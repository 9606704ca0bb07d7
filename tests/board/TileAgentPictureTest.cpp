// The waterway creatures drawn for real (under Xvfb in CI) on the largest board at a phone's
// 540 x 960: each must show as a creature of its own size on its waterway, not a speck and
// not a smear across the board. Saves the picture as tile_agents_picture.png for a look.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "tests/common/BoardOnStage.h"
#include "tests/common/TestWindow.h"

#include "board/BoardStage.h"
#include "board/GameInterface.h"
#include "board/ThemeLibrary.h"
#include "board/TileAgent.h"
#include "board/TileAgentController.h"
#include "content/data/CatalogueLoader.h"
#include "engine/core/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/IRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"

namespace tuko {
namespace {

using namespace tuko::engine;

const LevelData* LargestLevel(const GameCatalogue& catalogue)
{
    const LevelData* largest = nullptr;
    int area = 0;
    for (const WorldData& world : catalogue.worlds) {
        for (const auto& level : world.levels) {
            const LevelParameters p = level->GetParameters();
            if (p.Width * p.Height > area && p.PathCount == 3) {
                area = p.Width * p.Height;
                largest = level.get();
            }
        }
    }
    return largest;
}

TEST(TileAgentPicture, EachWaterwaysCreatureReadsOnItsWaterwayOnAPhoneScreen)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& renderer = window.renderer;

    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();
    const LevelData* level = LargestLevel(*loaded.catalogue);
    ASSERT_NE(level, nullptr);

    FrameLoop loop(1);
    Scene scene(loop);
    scene.Service<RenderSettings>().screenSize = window.platform->ScreenSize();
    ThemeLibrary library(scene, *loaded.catalogue);
    BoardStage stage(scene, *library.Theme("A"));
    bool draw = false;  // software GL is slow: only the pictures looked at are drawn
    const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) {
        if (draw) {
            renderer->Render(scene);
        }
    });

    // Unshuffled, every waterway runs whole.
    ASSERT_TRUE(test::GenerateLevel(loop, stage, level->GetParameters(), false));
    ASSERT_TRUE(test::ShowBoard(loop, stage, 900));

    // Mid-play: a dry tile swapped into the first waterway near its end breaks it there, so the
    // puzzle is unsolved (creatures at their everyday pace) and every creature still has water.
    GameController& controller = stage.Controller();
    bool whole = false;
    const std::vector<Tile*> first = controller.GetPath(0, whole);
    ASSERT_GE(first.size(), 4u);
    Tile* cut = first[first.size() - 2];
    Tile* dry = nullptr;
    for (Tile* tile : controller.SortedTiles()) {
        if (tile->IsSelectable() && tile->GetPathCount() == 0) {
            dry = tile;
            break;
        }
    }
    ASSERT_TRUE(cut->IsSelectable());
    ASSERT_NE(dry, nullptr);
    controller.SwapTiles(cut, dry, false);
    for (int i = 0; i < 120; ++i) {
        loop.Step(1.0f / 60.0f);
    }
    ASSERT_FALSE(controller.IsSolved());

    // Wait for a moment when all three swim in full view, their wakes behind them.
    TileAgentController& agents = stage.TileAgents();
    auto allSwimming = [&] {
        for (int slot = 0; slot < 3; ++slot) {
            const TileAgent* agent = agents.Agent(slot);
            if (!agent || !agent->IsActive() || agent->IsResetting() || agent->CurrentPath().empty() ||
                agent->CurrentPathIndex() < 1) {
                return false;
            }
        }
        return true;
    };
    int frames = 0;
    while (frames < 1200 && !allSwimming()) {
        loop.Step(1.0f / 60.0f);
        ++frames;
    }
    ASSERT_TRUE(allSwimming()) << "no moment with all three creatures swimming";
    draw = true;
    loop.Step(1e-4f);
    std::vector<std::uint8_t> with, without;
    glm::ivec2 size;
    ASSERT_TRUE(renderer->ReadPixels(with, size));
    WritePng("tile_agents_picture.png", with, size);
    // Swimming creatures leave the standing board's shadow map as it is.
    loop.Step(1e-4f);
    EXPECT_EQ(renderer->Stats().shadowMapsReused, 1) << "the creatures' moves redrew the shadow map";

    // Where each creature stands on screen (y up, as the pixels are read), before they go.
    std::array<glm::vec2, 3> at{};
    for (int slot = 0; slot < 3; ++slot) {
        const glm::vec3 p = stage.Camera().WorldToScreenPoint(agents.Agent(slot)->GetNode().Position());
        at[static_cast<std::size_t>(slot)] = {p.x, p.y};
        agents.Agent(slot)->Renderer()->SetEnabled(false);
        if (ParticleSystem* wake = agents.Agent(slot)->partikkelSistum) {
            wake->SetEnabled(false);
        }
    }
    loop.Step(1e-4f);  // the same moment, drawn without them
    ASSERT_TRUE(renderer->ReadPixels(without, size));

    // Every clearly changed pixel belongs to one creature: within reach of its centre.
    constexpr float Reach = 40.0f;
    std::array<int, 3> near{};
    int stray = 0;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
            const int d = std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) +
                          std::abs(with[i + 2] - without[i + 2]);
            if (d <= 60) {
                continue;
            }
            // Rows are read top down; screen points count from the bottom.
            const glm::vec2 pixel(static_cast<float>(x), static_cast<float>(size.y - 1 - y));
            float best = Reach;
            int owner = -1;
            for (int slot = 0; slot < 3; ++slot) {
                const float distance = glm::distance(pixel, at[static_cast<std::size_t>(slot)]);
                if (distance < best) {
                    best = distance;
                    owner = slot;
                }
            }
            if (owner < 0) {
                ++stray;
            } else {
                ++near[static_cast<std::size_t>(owner)];
            }
        }
    }
    for (int slot = 0; slot < 3; ++slot) {
        // About 20 x 10 px at least (each shows 300 or more): a shape, not a speck; and not a tile-sized blot either.
        EXPECT_GT(near[static_cast<std::size_t>(slot)], 200) << "waterway " << slot + 1;
        EXPECT_LT(near[static_cast<std::size_t>(slot)], 2200) << "waterway " << slot + 1;
    }
    const int total = near[0] + near[1] + near[2];
    EXPECT_LT(stray, total / 10) << stray << " changed pixels away from every creature";
    std::printf("creatures cover %d, %d and %d pixels (%d elsewhere)\n", near[0], near[1], near[2], stray);
}

}  // namespace
}  // namespace tuko
