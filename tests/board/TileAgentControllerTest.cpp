// The waterway creatures on real boards: their routes over the models' water pieces, the picked
// tile cutting a route, boards with fewer waterways, themes with fewer creatures.
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GameTilePath.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "board/TileAgent.h"
#include "board/TileAgentController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "progression/themes/ThemeData.h"
#include "puzzle/Tile.h"

namespace tuko::test {
namespace {

// Puts a running board with active creatures in front of each test. Expected routes are worked out
// from the controller's tiles and the board's models, then compared with what the creatures'
// controller reports.
class TileAgentFlow : public BoardFixture {
protected:
    // Tests that compare whole routes pass shuffle as false, which leaves the waterways unbroken.
    // The theme is copied by value so that a test can empty creature slots without touching the
    // board's own theme, and it must be completed before that copy.
    void Build(int pathCount, bool shuffle)
    {
        ASSERT_NO_FATAL_FAILURE(MakeStage());
        agents = &Stage().TileAgents();
        Board().fallbackTheme->Complete();  // copied below into themes with creatures left out
        theme = *Board().fallbackTheme;
        LevelParameters level = LevelById(305);
        level.PathCount = pathCount;
        ASSERT_NO_FATAL_FAILURE(Prepare(level, shuffle));
        // The board hands the creatures its theme, and sends them off once it has appeared.
        ASSERT_NO_FATAL_FAILURE(StartAndShow());
        ASSERT_TRUE(agents->IsActive());
    }

    const std::vector<Tile*>& Tiles(int index) const
    {
        bool solved = false;
        return Controller().GetPath(index, solved);
    }

    // The water piece of waterway index on the board tile of a puzzle tile.
    GameTilePath* Piece(int index, const Tile& tile, bool tileModel) const
    {
        // Waterway 0 runs through the tile model itself, the other two through separate path
        // models laid on the tile. tileModel forces the first kind, which the start tile needs on
        // every waterway. A tile without the path model gives null, which then fails the route
        // comparison.
        GameTile* board = TileAt(tile.Coordinates);
        if (tileModel || index == 0) {
            return board->TileInstance()->path;
        }
        GameTilePathVariant* model = index == 1 ? board->Path2Instance() : board->Path3Instance();
        return model ? model->path : nullptr;
    }

    TileAgentController* agents = nullptr;
    ThemeData theme;
};

TEST_F(TileAgentFlow, WaterwayOneEndsOnItsEndPieceTheOthersOnTheirLastInnerTile)
{
    Build(3, false);
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const std::vector<Tile*>& tiles = Tiles(index);
        ASSERT_GT(tiles.size(), 2u);
        const std::vector<GameTilePath*> route = agents->GetPath(index);
        // With 7 tiles, waterway 0 has a route of 7 pieces and the others 6, since their end tile
        // is left out.
        const std::size_t expected = index == 0 ? tiles.size() : tiles.size() - 1;
        ASSERT_EQ(route.size(), expected);
        EXPECT_EQ(route.front(), Piece(index, *tiles.front(), true)) << "the start piece is the tile model's";
        for (std::size_t k = 1; k < route.size(); ++k) {
            EXPECT_EQ(route[k], Piece(index, *tiles[k], false)) << "tile " << k;
        }
        TileAgent* agent = agents->Agent(index);
        ASSERT_NE(agent, nullptr);
        EXPECT_TRUE(agent->IsActive());
        EXPECT_EQ(agent->CurrentPath(), route);
        EXPECT_TRUE(agent->Renderer()->Enabled()) << "fading in at the start";
    }
}

TEST_F(TileAgentFlow, APickedTileCutsItsWaterwaysRouteBeforeIt)
{
    Build(3, false);
    const std::vector<Tile*>& tiles = Tiles(0);
    // With 9 tiles the cut is 4, so the route keeps tiles 0 to 3.
    const std::size_t cut = tiles.size() / 2;
    GameTile* picked = TileAt(tiles[cut]->Coordinates);
    agents->OnTileSelected(picked);
    EXPECT_EQ(agents->GetPath(0).size(), cut);
    // A creature needs at least two pieces to swim. A route of one is still reported by GetPath,
    // but the creature gets an empty path.
    EXPECT_EQ(agents->Agent(0)->CurrentPath().size(), cut > 1 ? cut : 0u);
    agents->OnTileSelected(nullptr);
    EXPECT_EQ(agents->GetPath(0).size(), tiles.size()) << "released";

    // Picking the start tile leaves no route at all.
    agents->OnTileSelected(TileAt(tiles.front()->Coordinates));
    EXPECT_TRUE(agents->GetPath(0).empty());
}

TEST_F(TileAgentFlow, PicksReleasesAndSwapsOnTheBoardReachTheCreatures)
{
    Build(3, false);
    // A copy, because the swap further down changes the waterway and the last check compares its
    // new length with this one.
    const std::vector<Tile*> tiles = Tiles(0);
    std::size_t cut = tiles.size() / 2;
    // Stops at the last tile at the latest; the assert below catches the case where that one is
    // locked too.
    while (cut + 1 < tiles.size() && !tiles[cut]->IsSelectable()) {
        ++cut;  // past locked tiles
    }
    GameTile* picked = TileAt(tiles[cut]->Coordinates);
    ASSERT_TRUE(picked->GetTile()->IsSelectable());
    ASSERT_EQ(Press(picked), picked);
    EXPECT_EQ(agents->Agent(0)->CurrentPath().size(), cut > 1 ? cut : 0u) << "picked";
    Settle();
    ASSERT_EQ(Press(picked), picked);
    EXPECT_EQ(agents->Agent(0)->CurrentPath().size(), tiles.size()) << "released";
    Settle();

    // Swapping the picked tile with a tile off the waterway breaks it there.
    GameTile* other = nullptr;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // The partner must lie off waterway 0, otherwise the swap might leave the waterway joined.
        if (tile->GetTile()->IsSelectable() && !tile->GetTile()->GetPath(0).Exists &&
            tile->GetTile()->Hash() != picked->GetTile()->Hash()) {
            other = tile;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(Press(picked), picked);
    ASSERT_EQ(Press(other), other);
    EXPECT_EQ(agents->GetPath(0).size(), cut > 1 ? cut : 0u) << "the travelling tile still cuts it";
    Settle();
    // Once landed, the pick no longer limits the route; it follows the controller's list, which
    // the swap itself has shortened.
    EXPECT_EQ(agents->GetPath(0).size(), Tiles(0).size()) << "landed: the route runs up to the break";
    EXPECT_LT(Tiles(0).size(), tiles.size());
}

TEST_F(TileAgentFlow, OnATwoWaterwayBoardTheThirdCreatureStaysInactive)
{
    Build(2, true);
    ASSERT_EQ(Controller().PathConstraints().size(), 2u);
    // The values 1 to 3 add up to 6, so taking away those present leaves the absent one: with 1
    // and 3 on the board, 2 is left. Slots count from 0, hence the missing - 1 below.
    int missing = 3 + 2 + 1;  // the slot whose waterway this board dropped
    for (const HexPathConstraint& c : Controller().PathConstraints()) {
        missing -= c.Value;
    }
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(agents->Agent(slot)->IsActive(), slot + 1 != missing) << "slot " << slot;
    }
    // Gives a creature that was wrongly sent off time to show itself before the checks.
    StepSeconds(3.0f);
    TileAgent& idle = *agents->Agent(missing - 1);
    EXPECT_FALSE(idle.Renderer()->Enabled());
    EXPECT_TRUE(idle.CurrentPath().empty());

    bool gone = false;
    Board().Stop([&gone] { gone = true; }, false);
    Step();
    ASSERT_TRUE(gone);
    EXPECT_FALSE(agents->IsActive());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_FALSE(agents->Agent(slot)->IsActive());
        EXPECT_FALSE(agents->Agent(slot)->Renderer()->Enabled());
    }
}

TEST_F(TileAgentFlow, ThemesGiveACreatureOnlyForTheSlotsTheyFill)
{
    Build(3, false);
    TileAgent* first = agents->Agent(0);
    // The creature is compared by address: setting the theme already in use must not replace it
    // with a fresh copy.
    agents->SetTheme(Board().fallbackTheme);
    EXPECT_EQ(agents->Agent(0), first) << "the same theme keeps its creatures";

    ThemeData gap = theme;
    gap._agentTemplates[1] = nullptr;
    agents->SetTheme(&gap);
    EXPECT_NE(agents->Agent(0), nullptr);
    EXPECT_EQ(agents->Agent(1), nullptr);
    EXPECT_NE(agents->Agent(2), nullptr);
    agents->EnableAgents();  // a waterway without a creature is simply left out
    EXPECT_TRUE(agents->Agent(2)->IsActive());

    ThemeData none = theme;
    none._agentTemplates = {};
    agents->SetTheme(&none);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(agents->Agent(slot), nullptr);
    }
    // A null theme is ignored, so the previous one stays current.
    agents->SetTheme(nullptr);
    EXPECT_EQ(agents->CurrentTheme(), &none);
    // The count is taken a frame later, so that removals carried out during the step are included.
    Step();
    EXPECT_EQ(agents->agentHolder->ChildCount(), 0u) << "the old creatures are gone";
}

TEST_F(TileAgentFlow, CreaturesSwimTheWholeWaterwayAndStartOver)
{
    Build(3, false);
    TileAgent& agent = *agents->Agent(0);
    const std::size_t pieces = agent.CurrentPath().size();
    bool reachedLast = false, startedOver = false;
    // The limit of 2400 steps makes a stuck creature fail the test instead of hanging it.
    for (int frame = 0; frame < 60 * 40 && !startedOver; ++frame) {
        Step();
        // Index 0 is also where the creature begins, so it counts as starting over only after the
        // last piece was seen. With 7 pieces, index 6 must come first, then 0.
        reachedLast = reachedLast || static_cast<std::size_t>(agent.CurrentPathIndex()) + 1 == pieces;
        startedOver = reachedLast && agent.CurrentPathIndex() == 0;
    }
    EXPECT_TRUE(startedOver);
}

}  // namespace
}  // namespace tuko::test
