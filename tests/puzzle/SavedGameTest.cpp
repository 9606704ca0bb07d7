/*
 * Checks the text form of a saved game and its way back onto a board. The first test parses texts
 * on their own; the fixture's tests write a text into the preference store and let a
 * GameController prepare from it, with FakeProgress supplying the single level 7. A good restore
 * is judged by comparing Describe() of the restored controller with that of the one the text was
 * taken from. A refused one is judged by the controller keeping the board, hints and parameters it
 * had.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "puzzle/SavedGame.h"

namespace tuko {
namespace {

using testing::ControllerHarness;
using testing::FakeProgress;
using testing::MediumLevel;

TEST(SavedGameText, ReadsFieldsOrRefusesTheWholeText)
{
    SavedGame game;
    // The text splits at the semicolons into a header of level id, seconds and hints, then one
    // field per tile. A plus sign is accepted in a number. The cell "3,-1" names two coordinates,
    // and the third follows because the three sum to zero: -(3 - 1) = -2.
    ASSERT_TRUE(SavedGame::TryParse("7;12.75;+3;3,-1_x;0,0;-2,5_", game));
    EXPECT_EQ(game.LevelId, 7);
    EXPECT_DOUBLE_EQ(game.Seconds, 12.75);
    EXPECT_EQ(game.HintsUsed, 3);
    ASSERT_EQ(game.Tiles.size(), 3u);
    EXPECT_EQ(game.Tiles[0].Cell, HexCoordinates(3, -1, -2));
    EXPECT_TRUE(game.Tiles[0].Locked) << "'_' and any text after it lock the tile";
    EXPECT_EQ(game.Tiles[1].Cell, HexCoordinates(0, 0));
    EXPECT_FALSE(game.Tiles[1].Locked);
    EXPECT_TRUE(game.Tiles[2].Locked);

    ASSERT_TRUE(SavedGame::TryParse("7;0;0", game)) << "the header alone reads (the board decides if it fits)";
    EXPECT_TRUE(game.Tiles.empty());

    // Between them these break the header (too short, not a number, stray space, negative, not
    // finite, id beyond 32 bits) and the tile fields (one or three coordinates, empty field after
    // a trailing semicolon).
    const char* refused[] = {
        "", "7", "7;1", "x;1;0", "7.5;1;0", " 7;1;0", "7;1;0 ", "7;abc;0", "7;-4;0", "7;nan;0", "7;inf;0",
        "7;1;-1", "7;1;many", "99999999999;1;0", "7;1;0;1", "7;1;0;1,", "7;1;0;,1", "7;1;0;1;2", "7;1;0;1,b",
        "7;1;0;0,0;", "7;1;0;1,2,3",
    };
    for (const char* text : refused) {
        SavedGame kept;
        // The preset 5 is in none of the texts, so a parser that stored the id 7 before finding a
        // later mistake would be caught here.
        kept.LevelId = 5;
        EXPECT_FALSE(SavedGame::TryParse(text, kept)) << text;
        EXPECT_EQ(kept.LevelId, 5) << "a refused text leaves the result alone: " << text;
    }
}

// Restoring through the controller: the board is built for the saved level and rearranged.
class SavedGameRestore : public ::testing::Test {
protected:
    // The level copies its values out of one MediumLevel, seed included, so preparing from
    // GetParameters() and restoring id 7 lead to the same board.
    void SetUp() override
    {
        auto board = std::make_shared<BoardLayoutData>();
        const LevelParameters p = MediumLevel("saved", 2, 2);
        board->width = p.Width;
        board->height = p.Height;
        board->layout = p.Layout;
        LevelData level;
        level._id = 7;
        level._boardData = board;
        level._seed = p.Seed;
        level._extraPathLength = p.ExtraPathLength;
        level._lockedTiles = p.LockedTileCount;
        level._hiddenTiles = p.HiddenTileCount;
        progress.levels.push_back(level);
    }

    // The saved form of a board: its tiles in creation order, each with the cell it is on.
    static std::vector<std::string> TileFields(const GameController& gc)
    {
        std::vector<Tile*> tiles;
        for (const auto& [cell, tile] : gc.GetTileMap()) {
            tiles.push_back(tile);
        }
        // The map is keyed by cell, so its order changes with every swap. Index() stays with the
        // tile, which makes it the order the tile fields can rely on.
        std::sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->Index() < b->Index(); });
        std::vector<std::string> fields;
        for (Tile* t : tiles) {
            // A locked tile on (3,-1) gives "3,-1_x", the form TryParse reads.
            fields.push_back(t->Coordinates.ToString() + (t->IsLocked ? "_x" : ""));
        }
        return fields;
    }
    // The separator goes before each field but the first, because a trailing semicolon would count
    // as an empty field and be refused.
    static std::string Join(const std::vector<std::string>& fields)
    {
        std::string out;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            out += (i ? ";" : "") + fields[i];
        }
        return out;
    }

    bool Restore(ControllerHarness& h, const std::string& data)
    {
        store.SetString(GameDataIds::SavedGameData, data);
        // -1 means the callback has not come yet. It writes to this local by reference, so the
        // loop must run until it has been called; if it never is, the expectation fails and the
        // method returns false.
        int result = -1;
        h.gc.PrepareSaved([&](bool ok) { result = ok ? 1 : 0; });
        EXPECT_TRUE(h.RunUntil([&] { return result >= 0; }));
        return result == 1;
    }

    // The harnesses hold pointers to these two, so they live in the fixture and outlast the
    // controllers made inside a test.
    engine::PreferenceStore store;
    FakeProgress progress;
};

TEST_F(SavedGameRestore, RestoresArrangementTimeAndHints)
{
    ControllerHarness played(&progress, &store);
    ASSERT_TRUE(played.Prepare(progress.levels[0].GetParameters()));
    Tile* a = nullptr;
    Tile* b = nullptr;
    ASSERT_TRUE(played.gc.TryGetHintTiles(a, b));
    // One swap moves the board away from its freshly built state; without it, a restore that
    // merely rebuilt the level would pass too.
    played.gc.SwapTiles(a, b, true);

    std::vector<std::string> fields = {"7", "12.75", "3"};
    for (const std::string& f : TileFields(played.gc)) {
        fields.push_back(f);
    }
    ControllerHarness h(&progress, &store);
    ASSERT_TRUE(Restore(h, Join(fields)));
    EXPECT_EQ(h.Describe(), played.Describe());
    EXPECT_EQ(h.gc.Seconds(), 12);
    EXPECT_NEAR(h.gc.Timer(), 12.75f, 1e-4f);
    EXPECT_EQ(h.gc.HintsUsed(), 3);
    EXPECT_TRUE(h.gc.IsContinuing());
    EXPECT_EQ(h.gc.CheckSolved(), played.gc.CheckSolved());
    EXPECT_EQ(h.gc.Parameters().LevelId, 7);

    // Both outputs start with values other than the expected ones, to show that a false answer
    // still clears them.
    std::string id = "x";
    float seconds = 1.0f;
    EXPECT_FALSE(h.gc.HasSavedGame(id, seconds)) << "continuing is not offered in this version";
    EXPECT_TRUE(id.empty());
    EXPECT_EQ(seconds, 0.0f);
}

TEST_F(SavedGameRestore, LockMarkAndTimeClamp)
{
    ControllerHarness fresh(&progress, &store);
    ASSERT_TRUE(fresh.Prepare(progress.levels[0].GetParameters(), false));
    std::vector<std::string> tiles = TileFields(fresh.gc);
    // Lock the first tile that is not locked yet, with a '_' and any text after it.
    const auto it = std::find_if(tiles.begin(), tiles.end(), [](const std::string& f) { return f.find('_') == std::string::npos; });
    ASSERT_NE(it, tiles.end());
    // Copied before the lock mark is added, since the coordinates are read back from it below.
    const std::string cell = *it;
    *it += "_L";
    // 9000.5 seconds lie beyond the cap of 5999, which is 99 minutes and 59 seconds.
    std::vector<std::string> fields = {"7", "9000.5", "0"};
    fields.insert(fields.end(), tiles.begin(), tiles.end());
    ControllerHarness h(&progress, &store);
    ASSERT_TRUE(Restore(h, Join(fields)));
    Tile* tile = nullptr;
    const std::size_t comma = cell.find(',');
    const HexCoordinates c(std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1)));
    ASSERT_TRUE(h.gc.TryGetTile(c, tile));
    EXPECT_TRUE(tile->IsLocked);
    EXPECT_EQ(h.gc.Seconds(), 5999);
    EXPECT_LT(h.gc.Timer(), 6000.0f) << "time beyond the cap is not carried as a fraction";
}

TEST_F(SavedGameRestore, MalformedDataChangesNothing)
{
    ControllerHarness h(&progress, &store);
    ASSERT_TRUE(h.Prepare(MediumLevel("current board")));
    // A hint count other than the 0 in the test texts, so that a partly applied text would show.
    h.gc.SetHintsUsed(4);
    const std::string before = h.Describe();

    // A second controller builds level 7 to supply valid tile fields, so each case below can go
    // wrong in one chosen way.
    ControllerHarness fresh(&progress, &store);
    ASSERT_TRUE(fresh.Prepare(progress.levels[0].GetParameters(), false));
    const std::vector<std::string> tiles = TileFields(fresh.gc);
    const auto with = [&](std::vector<std::string> head, std::vector<std::string> body) {
        head.insert(head.end(), body.begin(), body.end());
        return Join(head);
    };
    std::vector<std::string> fewer(tiles.begin(), tiles.end() - 1);
    std::vector<std::string> more = tiles;
    more.push_back("0,0");
    std::vector<std::string> duplicate = tiles;
    duplicate[1] = duplicate[0];
    std::vector<std::string> offBoard = tiles;
    offBoard[0] = "40,40";
    std::vector<std::string> badCell = tiles;
    // Joined with the others, this falls apart into the two fields "1" and "2".
    badCell[2] = "1;2";
    std::vector<std::string> junkCell = tiles;
    junkCell[2] = "1,b";
    std::vector<std::string> hiddenCell = tiles;
    // Looks for a cell of the layout that carries no tile. The level needs at least one hidden
    // tile for this; otherwise the field would stay as it was and the text would be valid.
    for (const HexCoordinates& c : fresh.gc.InitialTileCoordinates()) {
        if (!fresh.gc.GetTileMap().Contains(c)) {
            hiddenCell[0] = c.ToString();
        }
    }

    const std::string cases[] = {
        "",
        "7",
        "7;1",
        with({"99", "1", "0"}, tiles),     // no such level
        with({"x", "1", "0"}, tiles),      // level id not a number
        with({"7", "abc", "0"}, tiles),    // seconds not a number
        with({"7", "-4", "0"}, tiles),     // negative time
        with({"7", "1", "many"}, tiles),   // hints not a number
        with({"7", "1", "0"}, fewer),
        with({"7", "1", "0"}, more),
        with({"7", "1", "0"}, duplicate),  // two tiles on one cell
        with({"7", "1", "0"}, offBoard),
        with({"7", "1", "0"}, badCell),
        with({"7", "1", "0"}, junkCell),
        with({"7", "1", "0"}, hiddenCell), // a cell that has no tile on this board
    };
    // The same controller takes the cases one after another, so leftovers of an earlier refusal
    // would also show up.
    for (const std::string& data : cases) {
        EXPECT_FALSE(Restore(h, data)) << data;
        EXPECT_EQ(h.Describe(), before) << data;
        EXPECT_EQ(h.gc.HintsUsed(), 4) << data;
        EXPECT_FALSE(h.gc.IsContinuing()) << data;
        EXPECT_EQ(h.gc.Parameters().Seed, "current board") << data;
    }
    // The board still plays after the refusals.
    Tile* a = nullptr;
    Tile* b = nullptr;
    EXPECT_TRUE(h.gc.TryGetHintTiles(a, b));
}

}  // namespace
}  // namespace tuko
