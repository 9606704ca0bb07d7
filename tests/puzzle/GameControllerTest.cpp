#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "engine/prefs/PreferenceStore.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"

namespace tuko {
namespace {

using testing::ControllerHarness;
using testing::FakeProgress;
using testing::MakeParams;
using testing::MediumLevel;

// One waterway from (2,1) to (0,0) on a 3x3 island, exactly three steps long.
LevelParameters SmallLevel()
{
    LevelParameters p = MakeParams("small", 2, 2, "211111112");
    p.LevelId = 31;
    return p;
}

Tile* FindTile(const GameController& gc, const std::function<bool(const Tile&)>& pick, const Tile* other = nullptr)
{
    for (const auto& [cell, tile] : gc.GetTileMap()) {
        if (tile != other && pick(*tile)) {
            return tile;
        }
    }
    return nullptr;
}

TEST(GameController, SwapsAreCheckedAndAnnounced)
{
    FakeProgress progress;
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(SmallLevel(), false));
    GameController& gc = h.gc;
    EXPECT_TRUE(gc.CheckSolved());
    EXPECT_FALSE(gc.IsSolved()) << "a fresh board is not marked solved";

    bool solvedFlag = false;
    const std::vector<Tile*> whole = gc.GetPath(0, solvedFlag);
    ASSERT_TRUE(solvedFlag);
    ASSERT_EQ(whole.size(), 4u);
    Tile* goal = nullptr;
    ASSERT_TRUE(gc.TryGetTile({0, 0}, goal));
    EXPECT_EQ(whole.back(), goal);

    std::vector<std::string> events;
    gc.TileSwap.Subscribe([&](Tile*, Tile*, bool user) { events.push_back(user ? "swap:user" : "swap"); });
    gc.Solved.Subscribe([&] {
        events.push_back(gc.IsSolved() ? "solved(flag set)" : "solved(flag missing)");
    });

    Tile* middle = whole[2];
    Tile* empty = FindTile(gc, [](const Tile& t) { return t.Hash() == 0 && t.IsSelectable(); });
    ASSERT_NE(empty, nullptr);
    const HexCoordinates middleCell = middle->Coordinates;
    gc.SwapTiles(middle, empty, true);
    EXPECT_EQ(events, (std::vector<std::string>{"swap:user"}));
    Tile* atCell = nullptr;
    ASSERT_TRUE(gc.TryGetTile(middleCell, atCell));
    EXPECT_EQ(atCell, empty);
    const std::vector<Tile*>& broken = gc.GetPath(0, solvedFlag);
    EXPECT_FALSE(solvedFlag);
    EXPECT_EQ(broken, (std::vector<Tile*>{whole[0], whole[1]})) << "the walk stops where the water does";

    // Two tiles of one pattern trade places: nothing changes for the rules.
    Tile* emptyA = FindTile(gc, [](const Tile& t) { return t.Hash() == 0 && t.IsSelectable(); });
    Tile* emptyB = FindTile(gc, [](const Tile& t) { return t.Hash() == 0 && t.IsSelectable(); }, emptyA);
    gc.SwapTiles(emptyA, emptyB, true);
    EXPECT_FALSE(gc.IsSolved());

    events.clear();
    gc.StartTimer();
    EXPECT_TRUE(gc.IsTimerRunning());
    gc.SwapTiles(middle, gc.GetTileMap().GetOr(middleCell, nullptr), true);
    EXPECT_EQ(events, (std::vector<std::string>{"swap:user", "solved(flag set)"}));
    EXPECT_TRUE(gc.IsSolved());
    EXPECT_FALSE(gc.IsTimerRunning());
    EXPECT_EQ(progress.completed, (std::vector<std::int32_t>{31}));
    Tile* a = nullptr;
    Tile* b = nullptr;
    EXPECT_FALSE(gc.TryGetHintTiles(a, b));
}

TEST(GameController, HintsLeadToTheSolution)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel()));
    GameController& gc = h.gc;
    ASSERT_FALSE(gc.CheckSolved()) << "the scramble must leave work to do";
    int solvedEvents = 0;
    gc.Solved.Subscribe([&] { ++solvedEvents; });

    const auto required = [&](const Tile* t) { return gc.RequiredValuesByTile().GetOr(t->Coordinates, 0); };
    int hints = 0;
    Tile* first = nullptr;
    Tile* second = nullptr;
    while (gc.TryGetHintTiles(first, second)) {
        ASSERT_LT(++hints, 100);
        EXPECT_NE(first->Hash(), required(first));
        EXPECT_NE(second->Hash(), required(second));
        EXPECT_EQ(first->Hash(), required(second));
        EXPECT_TRUE(first->IsSelectable());
        EXPECT_TRUE(second->IsSelectable());
        gc.SwapTiles(first, second, true);
        EXPECT_EQ(first->Hash(), required(first)) << "the hinted tile now sits where it belongs";
    }
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(gc.IsSolved());
    EXPECT_EQ(solvedEvents, 1);
}

TEST(GameController, HintFindsNothingWhenEveryTileIsInPlace)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel(), false));
    EXPECT_FALSE(h.gc.IsSolved());
    Tile* a = nullptr;
    Tile* b = nullptr;
    EXPECT_FALSE(h.gc.TryGetHintTiles(a, b));
}

TEST(GameController, TimerCountsRealSecondsWithBlocksAndCap)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(SmallLevel(), true));
    GameController& gc = h.gc;
    h.loop.Step(1.0f);
    EXPECT_EQ(gc.Seconds(), 0) << "the first start is still owed";

    gc.StartTimer();
    h.loop.GetClock().SetTimescale(0.0f);  // play time ignores slow motion
    for (int i = 0; i < 25; ++i) {
        h.loop.Step(0.1f);
    }
    EXPECT_EQ(gc.Seconds(), 2);
    EXPECT_NEAR(gc.Timer(), 2.5f, 1e-4f);

    gc.StopTimer();
    gc.StopTimer();
    gc.StartTimer();
    h.loop.Step(1.0f);
    EXPECT_EQ(gc.Seconds(), 2) << "one start after two stops keeps it stopped";
    gc.StartTimer();
    gc.StartTimer();  // surplus starts are harmless
    EXPECT_TRUE(gc.IsTimerRunning());

    // A long frame is caught up one second per frame, and the clock stops at 5999.
    h.loop.Step(5.0f);
    EXPECT_EQ(gc.Seconds(), 3);
    for (int i = 0; i < 6100; ++i) {
        h.loop.Step(1.0f);
    }
    EXPECT_EQ(gc.Seconds(), 5999);
    EXPECT_FALSE(gc.IsTimerRunning());
    gc.StopTimer();
    gc.StartTimer();
    EXPECT_FALSE(gc.IsTimerRunning());
}

TEST(Generation, SameParametersSameBoardEveryTime)
{
    ControllerHarness a;
    ControllerHarness b;
    ASSERT_TRUE(a.Prepare(MediumLevel()));
    ASSERT_TRUE(b.Prepare(MediumLevel()));
    EXPECT_EQ(a.Describe(), b.Describe());
    EXPECT_EQ(a.gc.RemovedTileCoordinates(), b.gc.RemovedTileCoordinates());
    ASSERT_EQ(a.gc.SortedTiles().size(), b.gc.SortedTiles().size());
    for (std::size_t i = 0; i < a.gc.SortedTiles().size(); ++i) {
        EXPECT_EQ(a.gc.SortedTiles()[i]->Index(), b.gc.SortedTiles()[i]->Index());
    }
    ControllerHarness other;
    ASSERT_TRUE(other.Prepare(MediumLevel("another seed")));
    EXPECT_NE(a.Describe(), other.Describe());
}

TEST(Generation, SearchOnTheCallingThreadGivesTheWorkersBoard)
{
    ControllerHarness worker;
    ControllerHarness inlineSearch;
    inlineSearch.gc.SetSearchOnWorker(false);
    ASSERT_TRUE(worker.Prepare(MediumLevel("paths agree")));
    ASSERT_TRUE(inlineSearch.Prepare(MediumLevel("paths agree")));
    EXPECT_EQ(worker.Describe(), inlineSearch.Describe());
}

TEST(Generation, UnshuffledBoardIsTheSolution)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel("solved", 3, 2), false));
    GameController& gc = h.gc;
    EXPECT_TRUE(gc.CheckSolved());
    EXPECT_EQ(gc.GetTileMap().Count(), 25u - 2u);
    EXPECT_EQ(gc.InitialTileCoordinates().size(), 25u);

    int locked = 0;
    int minLockedSides = 6;
    int maxFreeSides = 0;
    for (const auto& [cell, tile] : gc.GetTileMap()) {
        EXPECT_EQ(tile->Hash(), gc.RequiredValuesByTile().GetOr(cell, 0));
        if (tile->IsLocked) {
            ++locked;
            EXPECT_EQ(tile->GoalValue, 0);
            minLockedSides = std::min(minLockedSides, tile->GetPathCount());
        } else if (tile->GoalValue == 0) {
            maxFreeSides = std::max(maxFreeSides, tile->GetPathCount());
        }
    }
    EXPECT_EQ(locked, 3);
    EXPECT_GE(minLockedSides, maxFreeSides) << "tiles with the most water sides are locked first";

    // Hidden cells are hide candidates and never end cells.
    for (const HexCoordinates& cell : gc.InitialTileCoordinates()) {
        if (!gc.GetTileMap().Contains(cell)) {
            EXPECT_TRUE(gc.RemovedTileCoordinates().count(cell));
        }
    }
    for (const HexPathConstraint& c : gc.PathConstraints()) {
        EXPECT_FALSE(gc.RemovedTileCoordinates().count(c.Start));
        EXPECT_FALSE(gc.RemovedTileCoordinates().count(c.Goal));
    }

    // Hint order: selectable tiles by water sides, most first, ties in map order.
    const auto& sorted = gc.SortedTiles();
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        EXPECT_TRUE(sorted[i]->IsSelectable());
        EXPECT_GE(sorted[i]->GetPathCount(), sorted[i + 1]->GetPathCount());
        if (sorted[i]->GetPathCount() == sorted[i + 1]->GetPathCount()) {
            EXPECT_LT(gc.GetTileMap().IndexOf(sorted[i]->Coordinates), gc.GetTileMap().IndexOf(sorted[i + 1]->Coordinates));
        }
    }
}

TEST(Generation, SurplusWaterwaysAreDroppedWithOneDraw)
{
    LevelParameters p = MediumLevel("drop", 0, 0);
    p.PathCount = 2;
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(p, false));
    const auto& kept = h.gc.PathConstraints();
    ASSERT_EQ(kept.size(), 2u);
    RandomSource rng(StringSeedHash(std::string_view("drop")));
    const int dropped = rng.Next(3);
    std::vector<int> expected = {1, 2, 3};
    expected.erase(expected.begin() + dropped);
    EXPECT_EQ(kept[0].Value, expected[0]);
    EXPECT_EQ(kept[1].Value, expected[1]);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(h.gc.GetTileMap().GetOr(kept[i].Start, nullptr)->GoalValue, static_cast<int>(i) + 1);
        EXPECT_EQ(h.gc.GetTileMap().GetOr(kept[i].Goal, nullptr)->GoalValue, static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(h.gc.CheckSolved());
}

TEST(Generation, NoHiddenTilesStillRecordsCandidates)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel("open", 0, 0), false));
    EXPECT_EQ(h.gc.GetTileMap().Count(), 25u);
    EXPECT_FALSE(h.gc.RemovedTileCoordinates().empty());
    for (const HexCoordinates& cell : h.gc.RemovedTileCoordinates()) {
        for (const HexCoordinates& d : HexCoordinates::Directions) {
            EXPECT_TRUE(h.gc.GetTileMap().Contains(cell + d)) << "candidates are interior cells";
        }
    }
}

TEST(Generation, ShuffleMovesOnlyFreeTilesAndNeverTwoEmpties)
{
    ControllerHarness solved;
    ASSERT_TRUE(solved.Prepare(MediumLevel("mix", 3, 1), false));
    ControllerHarness h;
    std::vector<std::pair<Tile*, Tile*>> swaps;
    h.gc.TileSwap.Subscribe([&](Tile* a, Tile* b, bool user) {
        EXPECT_FALSE(user);
        swaps.emplace_back(a, b);
    });
    ASSERT_TRUE(h.Prepare(MediumLevel("mix", 3, 1), true));
    EXPECT_FALSE(swaps.empty());
    for (auto [a, b] : swaps) {
        EXPECT_FALSE(a->Hash() == 0 && b->Hash() == 0);
        EXPECT_TRUE(a->IsSelectable());
        EXPECT_TRUE(b->IsSelectable());
    }
    for (const auto& [cell, tile] : h.gc.GetTileMap()) {
        Tile* before = solved.gc.GetTileMap().GetOr(cell, nullptr);
        ASSERT_NE(before, nullptr);
        if (!tile->IsSelectable()) {
            EXPECT_EQ(tile->Index(), before->Index()) << "locked tiles and end pieces stay put";
        }
    }
}

TEST(Generation, UnroutableLevelRunsUntilCancelledAndLeavesNoSearchBehind)
{
    LevelParameters p = MediumLevel("never", 0, 0);
    p.ExtraPathLength = -3;  // shorter than the distance between some end cells
    ControllerHarness h;
    bool ready = false;
    h.gc.Prepare(p, [&] { ready = true; }, true);
    for (int i = 0; i < 30; ++i) {
        h.loop.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(ready);
    EXPECT_TRUE(h.gc.IsPreparing());
    h.gc.CancelPrepare();
    EXPECT_FALSE(h.gc.IsPreparing());
    EXPECT_FALSE(h.gc.IsSearching());
    for (int i = 0; i < 5; ++i) {
        h.loop.Step(1.0f / 60.0f);
    }
    EXPECT_FALSE(ready);
    h.gc.CancelPrepare();  // nothing running: nothing happens
}

TEST(Generation, QuitAndTeardownStopTheSearch)
{
    // A long search in flight when the application quits, and when the scene goes away.
    LevelParameters p = MakeParams("long", 7, 7, std::string(64, '1'), 3);
    p.Layout[0] = '2';
    p.Layout[63] = '2';
    p.ExtraPathLength = 30;
    {
        ControllerHarness h;
        h.gc.Prepare(p, [] {}, true);
        h.loop.Step(1.0f / 60.0f);
        h.loop.Quit();
        EXPECT_FALSE(h.gc.IsPreparing());
        EXPECT_FALSE(h.gc.IsSearching());
    }
    {
        ControllerHarness h;
        h.gc.Prepare(p, [] {}, true);
        h.loop.Step(1.0f / 60.0f);
    }  // destroying the scene waits for the worker instead of leaving it on freed tiles
}

TEST(Generation, StepBudgetEndsAnUnroutableBuild)
{
    LevelParameters p = MediumLevel("never", 0, 0);
    p.ExtraPathLength = -3;
    ControllerHarness h;
    SearchStepBudget budget(300);
    h.gc.SetSearchStepBudget(&budget);
    bool ready = false;
    h.gc.Prepare(p, [&] { ready = true; }, true);
    ASSERT_TRUE(h.RunUntil([&] { return !h.gc.IsPreparing(); }));
    EXPECT_FALSE(ready);
    EXPECT_TRUE(h.gc.StepLimitReached());
    EXPECT_EQ(budget.Used.load(), 300u);
}

TEST(Generation, NewBoardAbandonsTheUnfinishedOne)
{
    LevelParameters never = MediumLevel("never", 0, 0);
    never.ExtraPathLength = -3;
    ControllerHarness h;
    bool firstReady = false;
    h.gc.Prepare(never, [&] { firstReady = true; }, true);
    h.loop.Step(1.0f / 60.0f);
    ASSERT_TRUE(h.Prepare(MediumLevel()));
    EXPECT_FALSE(firstReady);
    ControllerHarness fresh;
    ASSERT_TRUE(fresh.Prepare(MediumLevel()));
    EXPECT_EQ(h.Describe(), fresh.Describe()) << "the abandoned build leaves no trace in the next";
}

// ---------------------------------------------------------------------------------------------
// Saved games

class SavedGame : public ::testing::Test {
protected:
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
        GameConfig::Use(store);
    }
    void TearDown() override { GameConfig::UseInMemory(); }

    // The saved form of a board: its tiles in creation order, each with the cell it is on.
    static std::vector<std::string> TileFields(const GameController& gc)
    {
        std::vector<Tile*> tiles;
        for (const auto& [cell, tile] : gc.GetTileMap()) {
            tiles.push_back(tile);
        }
        std::sort(tiles.begin(), tiles.end(), [](Tile* a, Tile* b) { return a->Index() < b->Index(); });
        std::vector<std::string> fields;
        for (Tile* t : tiles) {
            fields.push_back(t->Coordinates.ToString() + (t->IsLocked ? "_x" : ""));
        }
        return fields;
    }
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
        int result = -1;
        h.gc.PrepareSaved([&](bool ok) { result = ok ? 1 : 0; });
        EXPECT_TRUE(h.RunUntil([&] { return result >= 0; }));
        return result == 1;
    }

    engine::PreferenceStore store;
    FakeProgress progress;
};

TEST_F(SavedGame, RestoresArrangementTimeAndHints)
{
    ControllerHarness played;
    ASSERT_TRUE(played.Prepare(progress.levels[0].GetParameters()));
    Tile* a = nullptr;
    Tile* b = nullptr;
    ASSERT_TRUE(played.gc.TryGetHintTiles(a, b));
    played.gc.SwapTiles(a, b, true);

    std::vector<std::string> fields = {"7", "12.75", "3"};
    for (const std::string& f : TileFields(played.gc)) {
        fields.push_back(f);
    }
    ControllerHarness h;
    ASSERT_TRUE(Restore(h, Join(fields)));
    EXPECT_EQ(h.Describe(), played.Describe());
    EXPECT_EQ(h.gc.Seconds(), 12);
    EXPECT_NEAR(h.gc.Timer(), 12.75f, 1e-4f);
    EXPECT_EQ(h.gc.HintsUsed(), 3);
    EXPECT_TRUE(h.gc.IsContinuing());
    EXPECT_EQ(h.gc.CheckSolved(), played.gc.CheckSolved());
    EXPECT_EQ(h.gc.Parameters().LevelId, 7);

    std::string id = "x";
    float seconds = 1.0f;
    EXPECT_FALSE(h.gc.HasSavedGame(id, seconds)) << "continuing is not offered in this version";
    EXPECT_TRUE(id.empty());
    EXPECT_EQ(seconds, 0.0f);
}

TEST_F(SavedGame, LockMarkAndTimeClamp)
{
    ControllerHarness fresh;
    ASSERT_TRUE(fresh.Prepare(progress.levels[0].GetParameters(), false));
    std::vector<std::string> tiles = TileFields(fresh.gc);
    // Lock the first tile that is not locked yet, with a '_' and any text after it.
    const auto it = std::find_if(tiles.begin(), tiles.end(), [](const std::string& f) { return f.find('_') == std::string::npos; });
    ASSERT_NE(it, tiles.end());
    const std::string cell = *it;
    *it += "_L";
    std::vector<std::string> fields = {"7", "9000.5", "0"};
    fields.insert(fields.end(), tiles.begin(), tiles.end());
    ControllerHarness h;
    ASSERT_TRUE(Restore(h, Join(fields)));
    Tile* tile = nullptr;
    const std::size_t comma = cell.find(',');
    const HexCoordinates c(std::stoi(cell.substr(0, comma)), std::stoi(cell.substr(comma + 1)));
    ASSERT_TRUE(h.gc.TryGetTile(c, tile));
    EXPECT_TRUE(tile->IsLocked);
    EXPECT_EQ(h.gc.Seconds(), 5999);
    EXPECT_LT(h.gc.Timer(), 6000.0f) << "time beyond the cap is not carried as a fraction";
}

TEST_F(SavedGame, MalformedDataChangesNothing)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel("current board")));
    h.gc.SetHintsUsed(4);
    const std::string before = h.Describe();

    ControllerHarness fresh;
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
    badCell[2] = "1;2";
    std::vector<std::string> junkCell = tiles;
    junkCell[2] = "1,b";
    std::vector<std::string> hiddenCell = tiles;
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
