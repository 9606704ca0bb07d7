// The rings around the board and the world objects standing on them.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "board/GameTileDecoration.h"
#include "engine/scene/Node.h"
#include "progression/themes/WorldStaticObject.h"

namespace tuko::test {
namespace {

// Checks what surrounds the playable tiles: the height and order of the rings, the filling of
// hidden cells, the outer edge and the placing of world objects. Each test makes a stage, prepares
// a level and starts it, and changes to boardSettings come before Prepare so that the board is
// built with them. The checks then compare the board's tile maps with the coordinate lists it
// returns for each ring.
TEST_F(BoardFlow, RingsSinkByTheirIndexAndFillHiddenCells)
{
    MakeStage();
    // The plain curves: ring 0 a whole unit down, the last ring not at all, no variation.
    Stage().boardSettings.HeightFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Stage().boardSettings.HeightVariation = engine::AnimationCurve::Constant(0.0f);
    LevelParameters withHidden;
    for (const WorldData& world : Catalogue().worlds) {
        for (const auto& level : world.levels) {
            // An empty Layout means nothing has been found yet, so the first level with hidden
            // cells is kept and later ones are passed over.
            if (level->HiddenTiles() > 0 && withHidden.Layout.empty()) {
                withHidden = level->GetParameters();
            }
        }
    }
    ASSERT_FALSE(withHidden.Layout.empty()) << "a level with hidden cells";
    Prepare(withHidden);
    StartAndShow();
    const std::vector<HexCoordinates>& ring0 = Board().GetEdgeCoordinates(0);
    const std::vector<HexCoordinates>& ring1 = Board().GetEdgeCoordinates(1);
    ASSERT_FALSE(ring0.empty());
    ASSERT_FALSE(ring1.empty());
    for (const auto& [c, tile] : Board().DecoTileMap()) {
        // Here inner means no more than "not in ring 1". Ring 0 must lie at -1 and ring 1 at 0,
        // while a cell in neither list, such as a filled hidden one, gets no height check.
        const bool inner = std::find(ring1.begin(), ring1.end(), c) == ring1.end();
        if (std::find(ring0.begin(), ring0.end(), c) != ring0.end()) {
            EXPECT_NEAR(tile->InitialPosition().y, -1.0f, 1e-5f) << c.ToString();
        } else if (!inner) {
            EXPECT_NEAR(tile->InitialPosition().y, 0.0f, 1e-5f) << c.ToString();
        }
        EXPECT_EQ(tile->GetTile()->GetPathCount(), 0);
        EXPECT_TRUE(tile->Decorations().empty());
    }
    ASSERT_FALSE(Controller().RemovedTileCoordinates().empty());
    int filled = 0;
    for (const HexCoordinates hidden : Controller().RemovedTileCoordinates()) {
        // Removed coordinates are candidates, and one that is still a board tile has no gap to
        // fill.
        if (Board().GameTileMap().Contains(hidden)) {
            continue;  // a candidate the generator kept
        }
        ++filled;
        EXPECT_TRUE(Board().DecoTileMap().Contains(hidden)) << "filled like the sea";
        EXPECT_EQ(std::find(ring0.begin(), ring0.end(), hidden), ring0.end()) << "never carries world objects";
        EXPECT_EQ(std::find(ring1.begin(), ring1.end(), hidden), ring1.end());
    }
    // Guards against a level where each candidate was kept and the loop above checked nothing.
    EXPECT_GT(filled, 0);
    // Each list runs around the board by angle.
    for (const auto* ring : {&ring0, &ring1}) {
        // The keys below run from about -314 to 314, so -1000 lies under any first key.
        int previous = -1000;
        for (const HexCoordinates c : *ring) {
            const glm::vec3 p = Board().CoordinatesToPosition(c) + Board().TileOffset();
            // The angle is cut to steps of 0.01 radian: 1.234 becomes 123. Cells at nearly the
            // same angle may share a key, which is why equal keys are accepted.
            const int key = static_cast<int>(100.0f * std::atan2(p.z, p.x));
            EXPECT_GE(key, previous);
            previous = key;
        }
    }
}

TEST_F(BoardFlow, OneRingIsAlsoTheOuterEdge)
{
    MakeStage();
    Stage().boardSettings.EdgeCount = 1;
    Prepare(LevelById(101));
    StartAndShow();
    // Asking for a ring beyond EdgeCount gives an empty list.
    EXPECT_TRUE(Board().GetEdgeCoordinates(1).empty());
    const std::vector<HexCoordinates> outer = Board().GetOuterEdgeCoordinates();
    const std::vector<HexCoordinates>& ring = Board().GetEdgeCoordinates(0);
    for (const HexCoordinates c : ring) {
        EXPECT_EQ(std::count(outer.begin(), outer.end(), c), 1) << c.ToString();
    }
    const std::int32_t width = Controller().Parameters().Width;
    for (const HexCoordinates c : outer) {
        // Besides the ring, the outer edge may take in the columns just outside the board: for a
        // Width of 5 these are Q = -1 and Q = 6.
        EXPECT_TRUE(c.Q == -1 || c.Q == width + 1 || std::find(ring.begin(), ring.end(), c) != ring.end());
        // No cell may be listed twice.
        EXPECT_EQ(std::count(outer.begin(), outer.end(), c), 1);
    }
}

TEST_F(BoardFlow, WorldObjectsStandOnTheirRingsAndTheClosestTileIsFound)
{
    const WorldData& world = Catalogue().worlds.front();
    MakeStage(world.theme, world.id);
    Prepare(world.levels[6]->GetParameters());
    StartAndShow();
    for (const auto& [c, object] : Board().ThemeObjectMap()) {
        // An object may ask for a ring the board does not have and then belongs on the last one:
        // with two rings, a request for ring 3 is looked up in ring 1.
        const auto& ring = Board().GetEdgeCoordinates(std::min(object->PlaceOnEdgeRing(), Stage().boardSettings.EdgeCount - 1));
        EXPECT_NE(std::find(ring.begin(), ring.end(), c), ring.end()) << c.ToString();
        const glm::vec3 cell = Board().CoordinatesToPosition(c);
        const glm::vec3 at = object->GetNode().LocalPosition();
        // Measured in the ground plane only, so the height of the object plays no part. The small
        // extra allows for rounding.
        EXPECT_LE(glm::distance(glm::vec2(cell.x, cell.z), glm::vec2(at.x, at.z)), 0.5f + 1e-4f) << "nudged off the centre by half a tile at most";
    }
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // The point lies two units above the tile and about 0.14 to the side, and must still lead
        // back to that tile.
        EXPECT_EQ(Board().GetTileClosestTo(tile->GetNode().Position() + glm::vec3(0.1f, 2.0f, -0.1f)), tile);
    }
}

}  // namespace
}  // namespace tuko::test
