/*
 * Checks the controller that runs a level: swapping tiles, announcing a solution, giving hints,
 * counting play time and preparing boards while frames go by. Each test builds a
 * ControllerHarness, whose Prepare steps frames until the board is ready and whose gc is the
 * controller itself. Calling gc.Prepare directly instead leaves a build in flight, which the
 * generation tests then cancel, replace, cut short with a step budget or interrupt by quitting.
 * Levels with an extra path length of -3 cannot be routed, which keeps such a build busy for as
 * long as a test needs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ControllerFixture.h"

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

// Returns the first match in map order, or null if there is none. Passing an earlier result as
// other gives a second, different tile for the same condition.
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
    ControllerHarness h(&progress);
    // Prepared without shuffling, so the board starts out as the solution and one swap is enough
    // to break it.
    ASSERT_TRUE(h.Prepare(SmallLevel(), false));
    GameController& gc = h.gc;
    EXPECT_TRUE(gc.CheckSolved());
    EXPECT_FALSE(gc.IsSolved()) << "a fresh board is not marked solved";

    bool solvedFlag = false;
    // Kept by value, because the tiles of the intact path are compared with the broken one after
    // GetPath has been called again.
    const std::vector<Tile*> whole = gc.GetPath(0, solvedFlag);
    ASSERT_TRUE(solvedFlag);
    // Three steps touch four tiles, both ends included.
    ASSERT_EQ(whole.size(), 4u);
    Tile* goal = nullptr;
    ASSERT_TRUE(gc.TryGetTile({0, 0}, goal));
    EXPECT_EQ(whole.back(), goal);

    std::vector<std::string> events;
    const auto onTileSwap = gc.TileSwap.Subscribe([&](Tile*, Tile*, bool user) { events.push_back(user ? "swap:user" : "swap"); });
    const auto onSolved = gc.Solved.Subscribe([&] {
        // Reads the flag inside the handler, which proves that it is set before the event goes out
        // and not after.
        events.push_back(gc.IsSolved() ? "solved(flag set)" : "solved(flag missing)");
    });

    // An inner tile of the path. With it gone, the walk from the start gets only as far as
    // whole[1].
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
    // Started only so that the solving swap has a running timer to stop.
    gc.StartTimer();
    EXPECT_TRUE(gc.IsTimerRunning());
    // The tile on this cell is looked up afresh, because the exchange of the two empty tiles may
    // have put a different one there. Moving middle back completes the waterway.
    gc.SwapTiles(middle, gc.GetTileMap().GetOr(middleCell, nullptr), true);
    EXPECT_EQ(events, (std::vector<std::string>{"swap:user", "solved(flag set)"}));
    EXPECT_TRUE(gc.IsSolved());
    EXPECT_FALSE(gc.IsTimerRunning());
    // The level id from SmallLevel must be reported exactly once.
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
    const auto onSolved = gc.Solved.Subscribe([&] { ++solvedEvents; });

    // The water sides needed at the cell where the tile lies now. It reads the tile's coordinates
    // on each call, so the answer changes once the tile is swapped; cells that need nothing give
    // 0.
    const auto required = [&](const Tile* t) { return gc.RequiredValuesByTile().GetOr(t->Coordinates, 0); };
    int hints = 0;
    Tile* first = nullptr;
    Tile* second = nullptr;
    while (gc.TryGetHintTiles(first, second)) {
        // Stops the test if hints keep coming without getting closer to a solution.
        ASSERT_LT(++hints, 100);
        EXPECT_NE(first->Hash(), required(first));
        EXPECT_NE(second->Hash(), required(second));
        // The first tile fits the second one's cell, so each swap puts at least one tile right.
        // The second may still be wrong and come up in a later hint.
        EXPECT_EQ(first->Hash(), required(second));
        EXPECT_TRUE(first->IsSelectable());
        EXPECT_TRUE(second->IsSelectable());
        gc.SwapTiles(first, second, true);
        EXPECT_EQ(first->Hash(), required(first)) << "the hinted tile now sits where it belongs";
    }
    // The failed call that ended the loop has to clear both pointers, so no caller is left with
    // the previous hint.
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(gc.IsSolved());
    EXPECT_EQ(solvedEvents, 1);
}

TEST(GameController, HintFindsNothingWhenEveryTileIsInPlace)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel(), false));
    // The solved flag is still unset here, so the missing hint must come from the tiles being in
    // place and not from that flag.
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
    // A prepared board doesn't count by itself: this frame of a whole second passes before
    // StartTimer and must be ignored.
    EXPECT_EQ(gc.Seconds(), 0) << "the first start is still owed";

    gc.StartTimer();
    h.loop.GetClock().SetTimescale(0.0f);  // play time ignores slow motion
    for (int i = 0; i < 25; ++i) {
        h.loop.Step(0.1f);
    }
    EXPECT_EQ(gc.Seconds(), 2);
    // 25 frames of 0.1 s make 2.5 s, of which two are whole seconds. The tolerance is needed
    // because 0.1 has no exact float value.
    EXPECT_NEAR(gc.Timer(), 2.5f, 1e-4f);

    // Stops add up, so that several reasons to pause can overlap. Two stops and one start leave
    // one block, and the next second goes uncounted.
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
    // The frame adds five seconds at once, but the whole-second count moves only from 2 to 3.
    EXPECT_EQ(gc.Seconds(), 3);
    // At one second per frame, 5996 frames lead from 3 to the cap; 6100 go past it and show that
    // the count stays there.
    for (int i = 0; i < 6100; ++i) {
        h.loop.Step(1.0f);
    }
    EXPECT_EQ(gc.Seconds(), 5999);
    EXPECT_FALSE(gc.IsTimerRunning());
    gc.StopTimer();
    gc.StartTimer();
    // A matched stop and start would normally resume counting, but not once the cap has been
    // reached.
    EXPECT_FALSE(gc.IsTimerRunning());
}

TEST(Generation, SearchOnTheCallingThreadGivesTheWorkersBoard)
{
    ControllerHarness worker;
    ControllerHarness inlineSearch;
    // Has to be set before Prepare, which starts the search.
    inlineSearch.gc.SetSearchOnWorker(false);
    ASSERT_TRUE(worker.Prepare(MediumLevel("paths agree")));
    ASSERT_TRUE(inlineSearch.Prepare(MediumLevel("paths agree")));
    EXPECT_EQ(worker.Describe(), inlineSearch.Describe());

    // The tools build without a controller: the generator's board, scrambled with plain swaps.
    Puzzle direct = testing::Generate(MediumLevel("paths agree"));
    direct.Shuffle(nullptr, false, [&direct](Tile* a, Tile* b) { direct.Swap(a, b); });
    EXPECT_EQ(testing::Describe(direct.GetTileMap()), worker.Describe());
}

TEST(Generation, BoardInPlayStaysUntilTheNextIsReady)
{
    ControllerHarness h;
    ASSERT_TRUE(h.Prepare(MediumLevel("in play")));
    // A value other than zero, to tell a board that was kept from one that was set up anew.
    h.gc.SetHintsUsed(2);
    const std::string before = h.Describe();
    std::vector<const Tile*> tiles;
    for (const auto& [cell, tile] : h.gc.GetTileMap()) {
        tiles.push_back(tile);
    }

    LevelParameters never = MediumLevel("never", 0, 0);
    // A build that cannot finish, so the old board is observed during the preparation and again
    // after the cancel.
    never.ExtraPathLength = -3;
    h.gc.Prepare(never, [] {}, true);
    for (int i = 0; i < 10; ++i) {
        h.loop.Step(1.0f / 60.0f);
    }
    ASSERT_TRUE(h.gc.IsPreparing());
    EXPECT_EQ(h.Describe(), before) << "the scene's tiles still point at this board";
    h.gc.CancelPrepare();
    EXPECT_EQ(h.Describe(), before);
    // Compares the address of the first tile, since equal text alone would also be true of a
    // rebuilt copy of the board.
    EXPECT_EQ(h.gc.GetTileMap().At(0).second, tiles.front());
    EXPECT_EQ(h.gc.HintsUsed(), 2);
    EXPECT_EQ(h.gc.Parameters().Seed, "in play");
    Tile* a = nullptr;
    Tile* b = nullptr;
    EXPECT_TRUE(h.gc.TryGetHintTiles(a, b)) << "and it still plays";

    ASSERT_TRUE(h.Prepare(MediumLevel("next")));
    EXPECT_EQ(h.gc.HintsUsed(), 0) << "a new board starts without hints";
    EXPECT_EQ(h.gc.Parameters().Seed, "next");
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
    // More frames after the cancel give a late ready callback the chance to arrive, which it must
    // not.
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
        // No frame follows Quit, so preparation and search must both have ended by the time it
        // returns.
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
    // Waits for the preparation to end instead of for a ready board: running out of budget ends it
    // without calling the ready callback.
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
    // Prepares again without cancelling first; the new call has to drop the running build by
    // itself, along with its callback.
    ASSERT_TRUE(h.Prepare(MediumLevel()));
    EXPECT_FALSE(firstReady);
    // A controller that has prepared nothing before supplies the board to compare with, so state
    // carried over from the dropped build would show as a difference.
    ControllerHarness fresh;
    ASSERT_TRUE(fresh.Prepare(MediumLevel()));
    EXPECT_EQ(h.Describe(), fresh.Describe()) << "the abandoned build leaves no trace in the next";
}

}  // namespace
}  // namespace tuko
