// Building a board: what it shows, where it stands, which look each tile gets.
#include <algorithm>
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Node.h"

namespace tuko::test {
namespace {

// The corners of the tiles' tops, in viewport units (0..1 across the view).
struct ViewBounds {
    // The bounds start inside out, so the first corner replaces both. An empty tile map would
    // leave min above max.
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

ViewBounds BoundsOf(const engine::Camera& camera, const HexMap<GameTile*>& tiles)
{
    ViewBounds b;
    for (const auto& [c, tile] : tiles) {
        for (int k = 0; k < 6; ++k) {
            // Six points 60 degrees apart on a unit circle in the tile's own space, with k = 1
            // giving about (0.5, 0, 0.87). The tile's transform then adds its place, turn and
            // scale.
            const float a = glm::radians(60.0f * static_cast<float>(k));
            const glm::vec3 corner = tile->GetNode().TransformPoint({std::cos(a), 0.0f, std::sin(a)});
            const glm::vec2 v(camera.WorldToViewportPoint(corner));
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
    }
    return b;
}

TEST_F(BoardFlow, BuildsAndShowsACatalogueBoard)
{
    Prepare(LevelById(101));
    int started = 0;
    // Subscribed before the board starts, as the event would otherwise be missed. The count must
    // be exactly one, so a repeated start signal fails too.
    const auto onStarted = Board().Started.Subscribe([&started] { ++started; });
    StartAndShow();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Board().GameTileMap().Count(), Controller().GetTileMap().Count());
    EXPECT_TRUE(Controller().IsTimerRunning());
    EXPECT_GT(Board().DecoTileMap().Count(), 0u);
}

TEST_F(BoardFlow, TheLargestIslandsFitTheViewOnTallAndWideScreens)
{
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
        for (const std::int32_t id : {501, 512}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", level " + std::to_string(id));
            // GoogleTest runs SetUp once per test, not per loop pass, so each combination rebuilds
            // the scene by hand. The screen size is set after SetUp, which resets it to 1280x720,
            // and before Prepare, which makes the stage.
            TearDown();
            SetUp();
            _scene->Service<engine::RenderSettings>().screenSize = screen;
            Prepare(LevelById(id));
            StartAndShow();
            Step(30);
            const ViewBounds b = BoundsOf(Stage().Camera(), Board().GameTileMap());
            EXPECT_GT(b.min.x, 0.0f);
            EXPECT_GT(b.min.y, 0.0f);
            EXPECT_LT(b.max.x, 1.0f);
            EXPECT_LT(b.max.y, 1.0f);
            // Framed, not lost in the sea: the island spans a good part of the view one way or the other.
            EXPECT_GT(std::max(b.max.x - b.min.x, b.max.y - b.min.y), 0.45f);
        }
    }
}

TEST_F(BoardFlow, LooksAreSharedOutByTheFractionsAmongTheOrdinaryTiles)
{
    struct Case {
        float v1;
        float v2;
        float v3;
    };
    for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{0.25f, 0.0f, 0.0f}, Case{0.2f, 0.15f, 0.1f}}) {
        SCOPED_TRACE(c.v1);
        TearDown();
        SetUp();
        // Made explicitly so the fractions can be set before the board is built; Prepare keeps a
        // stage that already exists.
        MakeStage();
        Stage().boardSettings.Variant1TilesPercentage = c.v1;
        Stage().boardSettings.Variant2TilesPercentage = c.v2;
        Stage().boardSettings.Variant3TilesPercentage = c.v3;
        Prepare(LevelById(305));
        StartAndShow();
        const LevelParameters& p = Controller().Parameters();
        const int n = static_cast<int>(Board().GameTileMap().Count());
        // Each path takes two end pieces, and w is what remains, locked tiles included. The
        // fractions apply to w, but only ordinary tiles can receive the looks.
        const int w = n - 2 * p.PathCount;
        const int ordinary = w - p.LockedTileCount;
        std::array<int, TileLookCount> looks{};
        for (const auto& [cell, tile] : Board().GameTileMap()) {
            const Tile& t = *tile->GetTile();
            const int v = static_cast<int>(tile->GetTileVariant());
            if (t.IsLocked) {
                // The remainder strips the variant down to its look, and look 1 is the locked one.
                EXPECT_EQ(v % TileLookCount, 1) << "locked tiles get the locked look";
                EXPECT_NEAR(tile->InitialPosition().y, Stage().boardSettings.LockedTileOffset, 1e-5f);
            } else if (t.GoalValue != 0) {
                EXPECT_GE(v, static_cast<int>(TileVariant::Path1_Start)) << "end pieces show their start or end art";
            } else {
                ++looks[static_cast<std::size_t>(v % TileLookCount)];
            }
        }
        // Each share is rounded down and capped by the ordinary tiles still left. With w = 30, 26
        // ordinary tiles and fractions 0.25, 0, 0, c1 is 7 (from 7.5), the others are 0, and 19
        // tiles keep look 0.
        const int c1 = std::min(ordinary, static_cast<int>(c.v1 * static_cast<float>(w)));
        const int c2 = std::min(ordinary - c1, static_cast<int>(c.v2 * static_cast<float>(w)));
        const int c3 = std::min(ordinary - c1 - c2, static_cast<int>(c.v3 * static_cast<float>(w)));
        EXPECT_EQ(looks[2], c1);
        EXPECT_EQ(looks[3], c2);
        EXPECT_EQ(looks[4], c3);
        EXPECT_EQ(looks[0], ordinary - c1 - c2 - c3);
        // Look 1 belongs to locked tiles, so no ordinary tile may have it.
        EXPECT_EQ(looks[1], 0);
    }
}

}  // namespace
}  // namespace tuko::test
