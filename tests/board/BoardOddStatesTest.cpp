// The board in the awkward moments between two levels: teardowns that overlap, a new board
// over a leaving one, a lock still on its way, a shuffle that moves the picked tile.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GameTileVariant.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "foundation/ComponentPool.h"
#include "puzzle/Tile.h"

namespace tuko::test {
namespace {

// Hands out Stop callbacks and counts how often each one ran.
struct StopCalls {
    // One entry per callback, in the order they were handed out, so a test can tell a callback
    // that never ran (0) from one that ran twice (2).
    std::vector<int> counts;

    std::function<void()> Next()
    {
        counts.push_back(0);
        // The callback keeps this object's address and an index, not a reference to its counter,
        // because a later push_back may move the vector's storage. The StopCalls must therefore
        // stay in place and outlive its callbacks.
        return [this, i = counts.size() - 1] { ++counts[i]; };
    }
    // Asks only whether each callback ran at least once; a double call passes here and shows up
    // where the tests compare the counts with 1. True when none was handed out.
    bool AllDone() const
    {
        for (const int n : counts) {
            if (n == 0) {
                return false;
            }
        }
        return true;
    }
};

// Tile models hanging directly under a tile.
int ModelsOn(const GameTile& tile)
{
    int models = 0;
    const engine::Node& node = tile.GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        models += node.Child(i).Get<GameTileVariant>() ? 1 : 0;
    }
    return models;
}

class BoardOddStates : public BoardFixture {
protected:
    static constexpr std::int32_t Level = 103;

    // Steps until every callback handed out has run; returns the frames it took.
    int StepUntilStopped(const StopCalls& calls, int maxFrames = 1200)
    {
        // The cap keeps a callback that never comes from hanging the test. If all have already
        // run, as after an immediate Stop, no frame is stepped and the result is 0.
        int frames = 0;
        while (!calls.AllDone() && frames < maxFrames) {
            Step();
            ++frames;
            ExpectNoConfetti();
        }
        return frames;
    }
    // Confetti belongs to the solved wave only; these boards are never solved.
    void ExpectNoConfetti()
    {
        // Only tallies: the tests compare the sum with 0 and so report one number instead of a
        // failure per frame. Particles left over after the system stops playing count too.
        if (Stage().confetti->IsPlaying() || Stage().confetti->ParticleCount() > 0) {
            ++_confettiFrames;
        }
    }
    // Builds the board and steps until it stands, watching the confetti all the way.
    void ShowWatching()
    {
        Board().StartBoard();
        for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
            Step();
            ExpectNoConfetti();
        }
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(Board().FullyShown());
    }
    // Stops the board with animation and counts the frames until its callback.
    int AnimatedTeardownFrames()
    {
        StopCalls calls;
        Board().Stop(calls.Next(), true);
        const int frames = StepUntilStopped(calls);
        EXPECT_EQ(calls.counts[0], 1);
        return frames;
    }
    // The first selectable tile in map order that is not the given one, or null if there is none.
    GameTile* OtherSelectable(const GameTile* besides) const
    {
        for (const auto& [c, tile] : Board().GameTileMap()) {
            if (tile != besides && tile->GetTile()->IsSelectable()) {
                return tile;
            }
        }
        return nullptr;
    }

    int _confettiFrames = 0;
};

TEST_F(BoardOddStates, OddSequencesCallEveryStopOnceAndLeaveTheNextBoardWhole)
{
    Prepare(LevelById(Level));
    ShowWatching();
    // The first board's counts are the yardstick: after each case the pools must hold exactly
    // these numbers, so no tile is lost and none is created on top.
    const std::size_t tiles = Board().GameTileMap().Count();
    const std::size_t rings = Board().DecoTileMap().Count();
    // Length of an undisturbed teardown. The board built after each case must take exactly as many
    // frames, which shows that the case left nothing behind to cut it short.
    const int fullTeardown = AnimatedTeardownFrames();
    // More than 20 frames also makes sure that Step(5) in the cases below lands in the middle of a
    // teardown.
    ASSERT_GT(fullTeardown, 20) << "the tiles leave one after another";
    EXPECT_EQ(_confettiFrames, 0) << "frames with confetti flying at the first level start";
    _confettiFrames = 0;

    struct Case {
        const char* name;
        // All cases run on the same board and stage, one after another, so state left behind by
        // one can surface in the next.
        std::function<void(StopCalls&)> run;  // from a standing board to one being taken down
    };
    const float lockDelay = Stage().boardSettings.LockDelay;
    const Case cases[] = {
        {"a level start and an ordinary teardown", [this](StopCalls& calls) { Board().Stop(calls.Next(), true); }},
        {"Stop twice while the tiles leave",
         [this](StopCalls& calls) {
             Board().Stop(calls.Next(), true);
             Step(5);
             Board().Stop(calls.Next(), true);
         }},
        {"an immediate Stop while the tiles leave",
         [this](StopCalls& calls) {
             Board().Stop(calls.Next(), true);
             Step(5);
             // No frame passes between this Stop and the check, so both callbacks have to run
             // inside the call.
             Board().Stop(calls.Next(), false);
             EXPECT_TRUE(calls.AllDone()) << "an immediate Stop finishes the running teardown too";
         }},
        {"StartBoard while the tiles leave",
         [this](StopCalls& calls) {
             Board().Stop(calls.Next(), true);
             Step(5);
             // Checked right after the call as well: the old callback runs within StartBoard, not
             // a frame later.
             Board().StartBoard();
             EXPECT_TRUE(calls.AllDone()) << "the pending callback runs when the old board is cleared away";
             for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
                 Step();
             }
             Board().Stop(calls.Next(), false);
         }},
        {"StartBoard while the tiles leave, from a caller that starts the next board when told",
         [this](StopCalls& calls) {
             auto told = calls.Next();
             // The callback starts a board itself, and it runs inside the StartBoard below, so one
             // start is nested in the other.
             Board().Stop([this, told] { told(); Board().StartBoard(); }, true);
             Step(5);
             Board().StartBoard();
             EXPECT_EQ(Board().GameTileMap().Count(), Controller().GetTileMap().Count());
             EXPECT_EQ(Board().GameTilePool()->Count(), 0u) << "one board, not two";
             for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
                 Step();
             }
             Board().Stop(calls.Next(), false);
         }},
        {"Stop within the lock delay of a hinted swap",
         [this, lockDelay](StopCalls& calls) {
             Board().ShowHint();
             GameTile* first = Board().FirstHintedTile();
             GameTile* second = Board().SecondHintedTile();
             ASSERT_TRUE(first && second);
             ASSERT_EQ(Press(first), first);
             Settle();
             ASSERT_EQ(Press(second), second);
             // Waits for the end of the swap and no longer, so that Stop arrives while the lock
             // delay is still running.
             for (int i = 0; i < 600 && Board().IsSwapping(); ++i) {
                 Step();
             }
             ASSERT_TRUE(first->GetTile()->IsLocked) << "the lock is under way";
             Board().Stop(calls.Next(), false);
             // Steps past the delay with the board gone. A lock callback that outlived the Stop
             // would act now, and the pooled object count after the case would no longer match.
             StepSeconds(lockDelay + 0.2f);
         }},
        {"a quiet swap of the picked tile",
         [this](StopCalls& calls) {
             GameTile* picked = FindTile([](const Tile& t) { return t.IsSelectable(); });
             ASSERT_EQ(Press(picked), picked);
             Settle();
             GameTile* other = OtherSelectable(picked);
             ASSERT_NE(other, nullptr);
             // The swap goes through the controller, not through presses, while the board still
             // holds its pick; the board has to drop the pick by itself.
             Controller().SwapTiles(picked->GetTile(), other->GetTile(), false);
             Settle();
             EXPECT_EQ(Board().SelectedTile(), nullptr) << "a swap leaves nothing picked";
             EXPECT_FALSE(Board().tileSelector->GetNode().ActiveSelf()) << "and no marker on";
             // The tile now stands on another cell, so only its height is compared: it must not
             // stay raised by the pick.
             EXPECT_NEAR(picked->GetNode().LocalPosition().y, picked->InitialPosition().y, 1e-3f);
             EXPECT_EQ(Press(picked), picked);
             EXPECT_EQ(Board().SelectedTile(), picked) << "it can be picked again";
             Board().Stop(calls.Next(), true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWatching();
        StopCalls calls;
        c.run(calls);
        StepUntilStopped(calls);
        // One more frame gives a second, late call of a callback the chance to show in the counts.
        Step();
        for (std::size_t i = 0; i < calls.counts.size(); ++i) {
            EXPECT_EQ(calls.counts[i], 1) << "Stop callback " << i;
        }
        EXPECT_EQ(Board().GameTileMap().Count(), 0u);
        EXPECT_EQ(Board().GameTilePool()->Count(), tiles);
        EXPECT_EQ(Board().DecoTilePool()->Count(), rings);
        EXPECT_EQ(Board().PooledObjectCount(), Board().CreatedObjectCount()) << "all back, none taken by a late callback";

        // The next board: one model per tile, no confetti, and a teardown of full length.
        ShowWatching();
        // Pointers, because a braced list of the maps themselves would copy them.
        for (const auto* map : {&Board().GameTileMap(), &Board().DecoTileMap()}) {
            for (const auto& [cell, tile] : *map) {
                // Two models would mean that a reused tile kept the one from its last board; zero,
                // that it came back bare.
                EXPECT_EQ(ModelsOn(*tile), 1) << cell.ToString();
            }
        }
        EXPECT_EQ(AnimatedTeardownFrames(), fullTeardown);
        EXPECT_EQ(_confettiFrames, 0) << "frames with confetti flying";
        _confettiFrames = 0;
    }
}

// The event goes out before the board clears its state, whichever way the pick is dropped, so a
// subscriber can still read the selected tile and find the marker on.
TEST_F(BoardOddStates, TileDeselectedIsRaisedWhileThePickAndItsMarkerStillStand)
{
    struct Case {
        const char* name;
        std::function<void(GameTile* picked)> drop;
    };
    const Case cases[] = {
        {"pressed again", [this](GameTile* picked) { Press(picked); }},
        {"a hint", [this](GameTile*) { Board().ShowHint(); }},
        {"the teardown", [this](GameTile*) { Board().Stop(nullptr, false); }},
    };
    Prepare(LevelById(Level));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAndShow();
        GameTile* picked = FindTile([](const Tile& t) { return t.IsSelectable(); });
        ASSERT_EQ(Press(picked), picked);
        Settle();
        int raised = 0;
        engine::Subscription onDeselected = Board().TileDeselected.Subscribe([&](GameTile* tile) {
            // The checks below run only if the event comes, so this count, compared with 1
            // afterwards, keeps a missing event from passing unnoticed.
            ++raised;
            EXPECT_EQ(tile, picked);
            EXPECT_EQ(Board().SelectedTile(), picked);
            EXPECT_TRUE(Board().tileSelector->GetNode().ActiveSelf());
        });
        c.drop(picked);
        // Unsubscribes before the Stop at the end of the loop and before the locals captured by
        // reference go out of scope.
        onDeselected.Reset();
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(Board().SelectedTile(), nullptr);
        EXPECT_FALSE(Board().tileSelector->GetNode().ActiveSelf());
        // Clears the board for the next StartAndShow; in the teardown case it is already down.
        Board().Stop(nullptr, false);
    }
}

}  // namespace
}  // namespace tuko::test
