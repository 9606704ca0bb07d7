// A catalogue level drawn for real (under Xvfb in CI): the island must show, tiles must stand
// out from the sea around them. Saves the picture as board_picture.png for a look.
#include <algorithm>
#include <chrono>
#include <set>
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
#include "engine/render/Png.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "puzzle/GameController.h"

namespace tuko {
namespace {

using namespace tuko::engine;

// Renders real catalogue levels in a test window and judges the result by its pixels. Both tests
// open a window, load the catalogue, build a stage on a FrameLoop whose Render hook draws the
// scene, then generate and show a level before reading the frame back. ScreenPointOf says where a
// tile lies on the screen, and PixelAt turns that point into a colour. The first test compares
// tiles with the sea, the second uses ToneOf to compare median tones of the board and its first
// ring.
glm::vec3 PixelAt(const std::vector<std::uint8_t>& rgba, glm::ivec2 size, glm::vec2 screen)
{
    // Clamping makes a point outside the picture read the nearest border pixel, so callers skip
    // such points themselves when the colour has to belong to a tile.
    const int x = std::clamp(static_cast<int>(screen.x), 0, size.x - 1);
    // Screen y runs down from the top while the pixel rows start at the bottom, so the row is
    // flipped: in a picture 360 high, y = 4 reads row 355.
    const int row = std::clamp(size.y - 1 - static_cast<int>(screen.y), 0, size.y - 1);
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

TEST(BoardPicture, ALevelShowsItsIslandOnTheSea)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({640, 360}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& platform = window.platform;
    auto& renderer = window.renderer;

    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();
    const WorldData& world = loaded.catalogue->worlds.front();

    {
        // These objects live in an inner block, so they are destroyed before the window and
        // renderer declared outside it.
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = platform->ScreenSize();
        ThemeLibrary library(scene, *loaded.catalogue);
        BoardStage stage(scene, *library.Theme(world.theme), library.AllowedRewards(world.id));
        // The lambda holds scene by reference. As the handle is declared last, it is destroyed
        // before the stage, the library and the scene.
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(scene); });

        ASSERT_TRUE(test::GenerateLevel(loop, stage, world.levels[4]->GetParameters(), true));
        ASSERT_TRUE(test::ShowBoard(loop, stage, 600));
        // Ninety steps of 1/60 let 1.5 seconds of game time pass before the picture is taken.
        for (int i = 0; i < 90; ++i) {
            loop.Step(1.0f / 60.0f);
        }

        std::vector<std::uint8_t> pixels;
        glm::ivec2 size;
        ASSERT_TRUE(renderer->ReadPixels(pixels, size));
        // Tile points are in screen units and are used directly as pixel positions, which works
        // only while both sizes agree.
        ASSERT_EQ(size, platform->ScreenSize());
        WritePng("board_picture.png", pixels, size);

        // Not blank and not one colour: plenty of distinct colours across the picture.
        std::set<std::uint32_t> colours;
        // Every seventh pixel is enough: 640 x 360 gives about 32,900 samples. The i + 3 bound
        // keeps the whole RGBA group inside the buffer.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4 * 7) {
            // Dropping the low three bits folds eight neighbouring values into one, so 200 and 207
            // both become 25 and slight shading does not count as a new colour.
            colours.insert((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
        }
        EXPECT_GT(colours.size(), 40u);

        // Every board tile's centre is drawn in something other than the sea around the island.
        const glm::vec3 sea = PixelAt(pixels, size, {4.0f, 4.0f});
        int differing = 0;
        int tiles = 0;
        for (const auto& [cell, tile] : stage.Board().GameTileMap()) {
            const glm::vec2 p = stage.ScreenPointOf(*tile);
            // A tile off the screen would be clamped to a border pixel by PixelAt and judged by a
            // colour that is not its own.
            if (p.x < 0 || p.y < 0 || p.x >= static_cast<float>(size.x) || p.y >= static_cast<float>(size.y)) {
                continue;
            }
            ++tiles;
            // The distance is taken over channels from 0 to 1, so 0.12 is a change of about 31 out
            // of 255 in a single channel.
            differing += glm::distance(PixelAt(pixels, size, p), sea) > 0.12f ? 1 : 0;
        }
        // Without a minimum, a board with no visible tiles would pass the next check as 0 >= 0.
        EXPECT_GT(tiles, 6);
        // Integer division rounds the demand down: of 7 visible tiles 6 must differ, of 19 it is
        // 17.
        EXPECT_GE(differing, tiles * 9 / 10) << differing << " of " << tiles << " tiles stand out from the sea";
    }
}

struct Tone {
    float luma = 0.0f;
    float saturation = 0.0f;
};

// Luma is a weighted sum of the channels, saturation the spread between the strongest and weakest
// channel as a share of the strongest. For (0.8, 0.6, 0.4) that gives a luma of about 0.63 and a
// saturation of 0.5. Black has no strongest channel to divide by and gets 0.
Tone ToneOf(glm::vec3 c)
{
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    return {0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b, hi > 0.0f ? (hi - lo) / hi : 0.0f};
}

// In every world's theme the playable tiles and the first ring around them are told apart at a
// glance: the ring is clearly darker or greyer. Each picture is saved as board_look_<theme>.png.
TEST(BoardPicture, ThePlayableAreaStandsApartFromTheFirstRingInEveryTheme)
{
    std::string error;
    tuko::test::TestWindow window = tuko::test::OpenTestWindow({540, 960}, error);
    ASSERT_NE(window.platform, nullptr) << error << " (rendered tests need a display: run them under xvfb-run)";
    ASSERT_NE(window.renderer, nullptr) << error;
    auto& platform = window.platform;
    auto& renderer = window.renderer;
    CatalogueLoadResult loaded = LoadCatalogue(DefaultDataDirectory());
    ASSERT_TRUE(loaded.Ok()) << loaded.Report();

    for (const WorldData& world : loaded.catalogue->worlds) {
        // Levels.front() below needs at least one level.
        if (world.levels.empty()) {
            continue;
        }
        SCOPED_TRACE("world " + std::to_string(world.id) + ", theme " + world.theme);
        // Each world gets its own loop, scene and stage, while the window and renderer are shared
        // by the whole test.
        FrameLoop loop(1);
        Scene scene(loop);
        scene.Service<RenderSettings>().screenSize = platform->ScreenSize();
        ThemeLibrary library(scene, *loaded.catalogue);
        BoardStage stage(scene, *library.Theme(world.theme), library.AllowedRewards(world.id));
        const auto renderHook = loop.AddHook(FramePhase::Render, [&](float) { renderer->Render(scene); });
        ASSERT_TRUE(test::GenerateLevel(loop, stage, world.levels.front()->GetParameters(), true));
        ASSERT_TRUE(test::ShowBoard(loop, stage, 900));
        for (int i = 0; i < 60; ++i) {
            loop.Step(1.0f / 60.0f);
        }
        std::vector<std::uint8_t> pixels;
        glm::ivec2 size;
        ASSERT_TRUE(renderer->ReadPixels(pixels, size));
        // Saved before the tones are compared, so a theme that fails the comparison still leaves
        // its picture. Worlds with the same theme write to the same file.
        WritePng("board_look_" + world.theme + ".png", pixels, size);

        // The median tone over tiles, so a tree or a channel on one tile does not sway it.
        auto medianTone = [&](auto&& tiles, auto&& keep) {
            std::vector<float> lumas;
            std::vector<float> saturations;
            for (const auto& [cell, tile] : tiles) {
                const glm::vec2 p = stage.ScreenPointOf(*tile);
                if (!keep(cell) || p.x < 0 || p.y < 0 || p.x >= static_cast<float>(size.x) || p.y >= static_cast<float>(size.y)) {
                    continue;
                }
                const Tone t = ToneOf(PixelAt(pixels, size, p));
                lumas.push_back(t.luma);
                saturations.push_back(t.saturation);
            }
            EXPECT_GE(lumas.size(), 5u);
            // EXPECT_GE records a failure but does not return, so the empty case must leave here,
            // before an element is read from an empty vector.
            if (lumas.empty()) {
                return Tone{};
            }
            // Only the element at size / 2 is put in its sorted place. For an even count that is
            // the upper middle one: the fourth smallest of six. Luma and saturation are ranked
            // apart, so the two values may come from different tiles.
            std::nth_element(lumas.begin(), lumas.begin() + static_cast<long>(lumas.size() / 2), lumas.end());
            std::nth_element(saturations.begin(), saturations.begin() + static_cast<long>(saturations.size() / 2), saturations.end());
            return Tone{lumas[lumas.size() / 2], saturations[saturations.size() / 2]};
        };
        const auto& firstRing = stage.Board().GetEdgeCoordinates(0);
        const Tone board = medianTone(stage.Board().GameTileMap(), [](HexCoordinates) { return true; });
        // The decoration map also holds cells beyond the first ring, hence the filter by
        // firstRing.
        const Tone ring = medianTone(stage.Board().DecoTileMap(), [&firstRing](HexCoordinates c) {
            return std::find(firstRing.begin(), firstRing.end(), c) != firstRing.end();
        });
        // One clear difference is enough: a luma of 0.60 against 0.50 passes even with equal
        // saturation. The signs matter, as a ring that is brighter and more saturated than the
        // board fails.
        EXPECT_TRUE(board.luma - ring.luma > 0.08f || board.saturation - ring.saturation > 0.1f)
            << "board luma " << board.luma << " saturation " << board.saturation << ", first ring luma " << ring.luma
            << " saturation " << ring.saturation;
    }
}

}  // namespace
}  // namespace tuko
