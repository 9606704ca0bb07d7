// Presses at the tiles' screen points: picks, refusals, swaps, the hinted lock, whole waterways.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFlow.h"
#include "board/GameTilePathVariant.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tweens.h"

namespace tuko::test {
namespace {

// Whether the end pieces of waterway index i show their effect.
bool EndEffectsOn(BoardFixture& f, GameController& controller, int i)
{
    // A waterway is found by its constraint's Value, which is the index plus one, and not by its
    // place in the list: index 0 looks for Value 1. Both ends must show their effect. An index
    // without a constraint gives false. Call it only while the board stands, since both end cells
    // need a tile in the map.
    for (const HexPathConstraint& c : controller.PathConstraints()) {
        if (c.Value == i + 1) {
            return EffectsOn(*f.Board().GameTileMap().GetOr(c.Start, nullptr)->TileInstance()) &&
                   EffectsOn(*f.Board().GameTileMap().GetOr(c.Goal, nullptr)->TileInstance());
        }
    }
    return false;
}

TEST_F(BoardFlow, PressesBeforeTheBoardHasAppearedOrOffTheTilesDoNothing)
{
    Prepare(LevelById(101));
    Recorder recorder;
    recorder.Attach(Board());
    Board().StartBoard();
    // Two frames in, the tiles exist and can be found, but the board is not fully shown yet.
    Step(2);
    GameTile* tile = FindTile(Selectable);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(Press(tile), nullptr) << "still appearing";
    for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
        Step();
    }
    // The board is fully shown by now, so the null comes from there being no tile at that point
    // and not from the appearing.
    EXPECT_EQ(Board().ProcessPress({2.0f, 2.0f}), nullptr) << "a corner of the screen, over the sea";
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.sounds.empty());
    // The same tile takes the press now, so only the moment was the reason for the refusal above.
    EXPECT_EQ(Press(tile), tile);
}

TEST_F(BoardFlow, EndPiecesAndLockedTilesRefuseWithAShakeAndASound)
{
    Prepare(LevelById(1));  // the tutorial board has locked tiles
    StartAndShow();
    Recorder recorder;
    recorder.Attach(Board());
    // A tile is picked first so that the end of the test can show that refusals leave the pick
    // alone.
    GameTile* picked = FindTile(Selectable);
    ASSERT_EQ(Press(picked), picked);
    Settle();
    recorder.events.clear();
    recorder.sounds.clear();

    // Both kinds go through the same steps: press, shake, ignored second press, rest.
    for (bool (*kind)(const Tile&) : {EndPiece, Locked}) {
        GameTile* tile = FindTile(kind);
        ASSERT_NE(tile, nullptr);
        const glm::vec3 rest = tile->GetNode().LocalPosition();
        // A refused press still returns the tile it hit; the refusal is told by the event and the
        // sound. Null means the press was ignored altogether.
        EXPECT_EQ(Press(tile), tile);
        EXPECT_TRUE(tile->IsTweening()) << "shaking";
        EXPECT_EQ(Press(tile), nullptr) << "a shaking tile ignores presses";
        Settle();
        const glm::vec3 after = tile->GetNode().LocalPosition();
        EXPECT_NEAR(glm::distance(rest, after), 0.0f, 1e-3f) << "the shake ends where it began";
    }
    // Four presses but two events: the presses on shaking tiles leave no trace. The same holds for
    // the sounds.
    ASSERT_EQ(recorder.events.size(), 2u);
    // rfind at position 0 tests for a prefix, so the tile's name after it does not matter.
    EXPECT_EQ(recorder.events[0].rfind("refused ", 0), 0u);
    EXPECT_EQ(recorder.events[1].rfind("refused ", 0), 0u);
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"TileUnable", "TileUnable"}));
    EXPECT_EQ(Board().SelectedTile(), picked) << "the pick stays as it was";
}

TEST_F(BoardFlow, AnAllowedListRefusesEveryOtherCell)
{
    Prepare(LevelById(101));
    StartAndShow();
    std::vector<GameTile*> selectable;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        if (tile->GetTile()->IsSelectable()) {
            selectable.push_back(tile);
        }
    }
    ASSERT_GE(selectable.size(), 2u);
    const HexCoordinates allowed[] = {selectable[0]->GetTile()->Coordinates};
    // Starts as true, so that the false expected after the first press can only come from the
    // event. The second press then has to turn it back to true.
    bool accepted = true;
    // The subscription is kept in a local so that it lasts to the end of the test.
    const auto onTilePressed = Board().TilePressed.Subscribe([&accepted](GameTile*, bool ok) { accepted = ok; });
    // This tile is selectable and would be picked without the list; the list alone turns the press
    // into a refusal.
    EXPECT_EQ(Board().ProcessPress(ScreenPoint(*selectable[1]), std::span<const HexCoordinates>(allowed)), selectable[1]);
    EXPECT_FALSE(accepted);
    EXPECT_EQ(Board().SelectedTile(), nullptr);
    Settle();
    EXPECT_EQ(Board().ProcessPress(ScreenPoint(*selectable[0]), std::span<const HexCoordinates>(allowed)), selectable[0]);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(Board().SelectedTile(), selectable[0]);
}

TEST_F(BoardFlow, PickAndReleaseAndPickAndSwap)
{
    Prepare(LevelById(102));
    StartAndShow();
    Recorder recorder;
    recorder.Attach(Board());
    std::vector<GameTile*> selectable;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        if (tile->GetTile()->IsSelectable()) {
            selectable.push_back(tile);
        }
    }
    ASSERT_GE(selectable.size(), 2u);
    GameTile* a = selectable[0];
    GameTile* b = selectable[1];
    // Labels make the recorded events readable and let them be compared as plain text, such as
    // "swapping A B".
    recorder.labels = {{a, "A"}, {b, "B"}};

    // Press A, press A: picked and put back.
    ASSERT_EQ(Press(a), a);
    engine::Node& marker = Board().tileSelector->GetNode();
    EXPECT_TRUE(marker.ActiveInHierarchy());
    EXPECT_EQ(marker.Parent(), &a->GetNode()) << "the marker rides under the picked tile";
    EXPECT_EQ(Press(a), nullptr) << "still rising";
    Settle();
    // Raised by the pick; the marker is a child of the tile and so rises with it.
    EXPECT_GT(a->GetNode().LocalPosition().y, 0.3f);
    ASSERT_EQ(Press(a), a);
    EXPECT_FALSE(marker.ActiveSelf());
    Settle();
    EXPECT_NEAR(a->GetNode().LocalPosition().y, 0.0f, 1e-4f);
    // The change of the pick is told before the press that caused it. The press made while the
    // tile was rising adds nothing, so two accepted presses give four events.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"selected A", "pressed A", "deselected A", "pressed A"}));
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"TileSelect", "TileDeselect"}));

    // Press A, press B: one swap, no release.
    recorder.events.clear();
    recorder.sounds.clear();
    // The cells are noted before the swap, because afterwards each tile belongs to the other's
    // cell.
    const HexCoordinates cellA = a->GetTile()->Coordinates;
    const HexCoordinates cellB = b->GetTile()->Coordinates;
    ASSERT_EQ(Press(a), a);
    Settle();
    ASSERT_EQ(Press(b), b);
    EXPECT_TRUE(Board().IsSwapping());
    EXPECT_EQ(Press(b), nullptr) << "the diving tile ignores presses";
    Settle();
    EXPECT_FALSE(Board().IsSwapping());
    // The second press raises "swapping" in place of "deselected": the swap uses up the pick, and
    // listeners must not expect a release as well.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"selected A", "pressed A", "swapping A B", "pressed B"}));
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"TileSelect", "TileSwap"}));
    EXPECT_EQ(TileAt(cellA), b);
    EXPECT_EQ(TileAt(cellB), a);
    // The whole position is compared, so this checks the new cell and also that the tile has come
    // down from its raised height.
    const glm::vec3 expectedA = Board().CoordinatesToPosition(cellB);
    EXPECT_NEAR(glm::distance(a->GetNode().LocalPosition(), expectedA), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(b->GetNode().LocalPosition(), Board().CoordinatesToPosition(cellA)), 0.0f, 1e-3f);
    EXPECT_EQ(Board().SelectedTile(), nullptr);
}

TEST_F(BoardFlow, TheHintedSwapLocksTheFirstHintedTileInEitherOrder)
{
    for (const bool firstThenSecond : {true, false}) {
        SCOPED_TRACE(firstThenSecond ? "first, then second" : "second, then first");
        // A fresh fixture for each order, since the first pass locks a tile and uses up its hint.
        TearDown();
        SetUp();
        Prepare(LevelById(103));
        StartAndShow();
        Board().ShowHint();
        // Fetched before the swap, because the swap ends the hint and the board then no longer
        // names the pair.
        GameTile* second = Board().SecondHintedTile();
        GameTile* first = SwapHinted(firstThenSecond);
        ASSERT_NE(first, nullptr);
        // The lock has two stages: the puzzle tile is locked as soon as the swap is done, while
        // its look and height follow after the lock delay.
        EXPECT_TRUE(first->GetTile()->IsLocked) << "locked at once";
        EXPECT_FALSE(second->GetTile()->IsLocked);
        EXPECT_EQ(Board().FirstHintedTile(), nullptr) << "a swap ends the hint";
        // Turn and height are noted before the locked look arrives, to compare with afterwards.
        const float angle = first->TileInstance()->GetRotation();
        const float restY = first->GetNode().LocalPosition().y;
        // Delay, then the lock animation, then 0.1 s to spare.
        StepSeconds(Stage().boardSettings.LockDelay + Stage().boardSettings.LockDuration + 0.1f);
        // The expected value is worked out from the tile's present variant, so this holds only if
        // that variant is its own locked form.
        EXPECT_EQ(first->GetTileVariant(), LockedVariantOf(first->GetTileVariant()));
        // Variants come in groups of TileLookCount with the locked look at remainder 1;
        // Empty_Locked is accepted by name besides.
        EXPECT_EQ(static_cast<int>(first->GetTileVariant()) % TileLookCount == 1 || first->GetTileVariant() == TileVariant::Empty_Locked, true);
        EXPECT_FLOAT_EQ(first->TileInstance()->GetRotation(), angle) << "the locked look keeps the turn";
        EXPECT_NEAR(first->GetNode().LocalPosition().y, restY + Stage().boardSettings.LockedTileOffset, 1e-3f);
        EXPECT_FALSE(second->GetTile()->IsLocked);
    }
}

// The hinted pair each wear an outline that swells with their bumps; a swap or the teardown
// takes both off and parks them, so no pooled tile carries one away.
TEST_F(BoardFlow, TheHintedPairWearsAnOutlineUntilTheNextSwapOrTheTeardown)
{
    Prepare(LevelById(103));
    StartAndShow();
    // An outline is on a tile when a marker is visible and is a direct child of that tile. Empty
    // marker slots are skipped here, while they make the parked check below fail.
    auto outlineOn = [this](const GameTile* tile) {
        return std::any_of(Board().hintMarkers.begin(), Board().hintMarkers.end(), [tile](engine::MeshRenderer* m) {
            return m && m->GetNode().ActiveInHierarchy() && m->GetNode().Parent() == &tile->GetNode();
        });
    };
    auto parked = [this] {
        return std::all_of(Board().hintMarkers.begin(), Board().hintMarkers.end(), [this](engine::MeshRenderer* m) {
            // ActiveSelf and not ActiveInHierarchy: the marker itself must be switched off, not
            // merely hidden by a parent. It must also be back under the tile holder, away from any
            // tile that goes to the pool.
            return m && !m->GetNode().ActiveSelf() && m->GetNode().Parent() == Board().tileHolder;
        });
    };
    ASSERT_TRUE(parked()) << "none before a hint";

    Board().ShowHint();
    GameTile* first = Board().FirstHintedTile();
    GameTile* second = Board().SecondHintedTile();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(outlineOn(first));
    EXPECT_TRUE(outlineOn(second));
    // The swell comes and goes, so the widest of 30 frames is kept; a single sample could fall on
    // a moment of normal size.
    float widest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step();
        widest = std::max(widest, Board().hintMarkers[0]->GetNode().LocalScale().x);
    }
    EXPECT_GT(widest, 1.05f) << "swells with the bump";

    PressPair(first, second);
    EXPECT_TRUE(parked()) << "a swap ends the hint";
    StepSeconds(1.0f);
    // A swell still running after the swap would show here as a scale other than 1, and the next
    // hint would start from it.
    EXPECT_NEAR(Board().hintMarkers[0]->GetNode().LocalScale().x, 1.0f, 1e-4f) << "no swell left running";

    Board().ShowHint();
    ASSERT_NE(Board().FirstHintedTile(), nullptr);
    Board().Stop(nullptr, false);
    EXPECT_TRUE(parked()) << "the teardown ends the hint";
}

// Ring tiles cannot be played: a press on one makes it dip and come back, and nothing else
// happens; a pick stays as it was.
TEST_F(BoardFlow, APressOnARingTileDipsItAndChangesNothingElse)
{
    Prepare(LevelById(103));
    StartAndShow();
    Settle();
    // The first ring's tile nearest the bottom of the screen: nothing stands in front of it.
    const auto& firstRing = Board().GetEdgeCoordinates(0);
    GameTile* ring = nullptr;
    for (const HexCoordinates c : firstRing) {
        GameTile* tile = Board().DecoTileMap().GetOr(c, nullptr);
        // Screen y grows upwards here, so the smallest y is the lowest tile. The 20 pixel margin
        // keeps the press from falling at or beyond the screen's edge.
        if (tile && ScreenPoint(*tile).y > 20.0f && (!ring || ScreenPoint(*tile).y < ScreenPoint(*ring).y)) {
            ring = tile;
        }
    }
    ASSERT_NE(ring, nullptr);
    GameTile* picked = FindTile(Selectable);
    ASSERT_EQ(Press(picked), picked);
    Settle();
    Recorder recorder;
    // Attached after the pick, so that every recorded event or sound would come from the press on
    // the ring.
    recorder.Attach(Board());

    const float restY = ring->GetNode().LocalPosition().y;
    // Null although the tile reacts: to callers, a press on a ring tile is the same as a press on
    // nothing.
    EXPECT_EQ(Press(ring), nullptr);
    EXPECT_TRUE(ring->IsTweening());
    float lowest = restY;
    // Thirty frames cover the dip and the return, and the lowest point on the way is kept.
    for (int i = 0; i < 30; ++i) {
        Step();
        lowest = std::min(lowest, ring->GetNode().LocalPosition().y);
    }
    const float depth = Stage().tileSettings.NudgeDepth;
    // The tolerance is a fifth of the depth, since frames only sample the movement and may miss
    // its deepest moment.
    EXPECT_NEAR(lowest, restY - depth, depth * 0.2f) << "dips by about its depth";
    EXPECT_FALSE(ring->IsTweening());
    EXPECT_NEAR(ring->GetNode().LocalPosition().y, restY, 1e-4f) << "and comes back to rest";
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.sounds.empty());
    EXPECT_EQ(Board().SelectedTile(), picked) << "the pick stands";
}

TEST_F(BoardFlow, AnyOtherSwapLocksNothing)
{
    Prepare(LevelById(103));
    StartAndShow();
    Board().ShowHint();
    GameTile* hinted = Board().FirstHintedTile();
    GameTile* other = nullptr;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // Selectable but outside the hinted pair, so the swap moves the first hinted tile to a
        // cell the hint did not mean.
        if (tile->GetTile()->IsSelectable() && tile != hinted && tile != Board().SecondHintedTile()) {
            other = tile;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    // The flags are kept in map order and compared by position after the swap, so a lock appearing
    // on either swapped tile, or anywhere else, is noticed.
    std::vector<bool> lockedBefore;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        lockedBefore.push_back(tile->GetTile()->IsLocked);
    }
    PressPair(hinted, other);
    StepSeconds(1.0f);
    std::size_t i = 0;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        EXPECT_EQ(tile->GetTile()->IsLocked, lockedBefore[i++]);
    }
}

TEST_F(BoardFlow, AShuffleSwapIsQuietButStillEndsTheHint)
{
    Prepare(LevelById(104));
    StartAndShow();
    Recorder recorder;
    recorder.Attach(Board());
    Board().ShowHint();
    std::vector<Tile*> selectable;
    // Walks the puzzle's own tiles; the board's tiles for them are looked up by cell below, before
    // the swap moves them.
    for (const auto& [c, tile] : Controller().GetTileMap()) {
        if (tile->IsSelectable()) {
            selectable.push_back(tile);
        }
    }
    ASSERT_GE(selectable.size(), 2u);
    GameTile* a = TileAt(selectable[0]->Coordinates);
    GameTile* b = TileAt(selectable[1]->Coordinates);
    // False makes the swap a quiet one. The tiles still move, but neither events nor sounds go
    // out.
    Controller().SwapTiles(selectable[0], selectable[1], false);
    EXPECT_TRUE(a->IsTweening());
    EXPECT_TRUE(b->IsTweening());
    EXPECT_EQ(Board().FirstHintedTile(), nullptr);
    Settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.sounds.empty());
    // The coordinates are read again after the swap: the board's tile must stand wherever its
    // puzzle tile now is.
    EXPECT_EQ(TileAt(selectable[0]->Coordinates), a);
}

TEST_F(BoardFlow, AWholeWaterwayLightsItsEndsAndBreakingItPutsThemOut)
{
    Prepare(LevelById(205));
    StartAndShow();
    ASSERT_GE(Controller().PathConstraints().size(), 2u);
    for (std::size_t i = 0; i < Controller().PathConstraints().size(); ++i) {
        EXPECT_FALSE(EndEffectsOn(*this, Controller(), static_cast<int>(i))) << "off until a player's swap checks";
    }
    int whole = -1;
    // Hinted swaps put the level right step by step until one waterway is whole. The limit of 100
    // ends the loop if that never happens, and the check after it then fails.
    for (int swaps = 0; swaps < 100 && whole < 0; ++swaps) {
        ASSERT_NE(SwapHinted(), nullptr);
        for (int i = 0; i < 3; ++i) {
            bool solved = false;
            Controller().GetPath(i, solved);
            if (i < static_cast<int>(Controller().PathConstraints().size())) {
                // Compared in both directions after every swap: lit when whole, dark when not.
                EXPECT_EQ(EndEffectsOn(*this, Controller(), i), solved) << "waterway " << i + 1;
            }
            // A waterway finished by the swap that solves the entire board is passed over, because
            // the test still has to play on and break it.
            if (solved && whole < 0 && !Controller().IsSolved()) {
                whole = i;
            }
        }
    }
    ASSERT_GE(whole, 0);
    // Swap an inner tile of that waterway with a tile of another shape: it breaks.
    bool solved = false;
    const std::vector<Tile*> path = Controller().GetPath(whole, solved);
    // With three tiles or more, the one at index 1 is neither the start nor the end, which cannot
    // be moved.
    ASSERT_GE(path.size(), 3u);
    // Hinted swaps lock what they fix; free one inner tile again so the player can move it.
    path[1]->IsLocked = false;
    GameTile* inner = TileAt(path[1]->Coordinates);
    GameTile* other = nullptr;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // A tile of the same shape would leave the waterway whole, so the hashes must differ. A
        // tile from the path itself is left out too, so that the swap brings in one from outside.
        if (tile->GetTile()->IsSelectable() && tile->GetTile()->Hash() != inner->GetTile()->Hash() &&
            std::find(path.begin(), path.end(), tile->GetTile()) == path.end()) {
            other = tile;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    PressPair(inner, other);
    // Asked again for its second result: the flag still holds the answer from before the swap.
    Controller().GetPath(whole, solved);
    ASSERT_FALSE(solved);
    EXPECT_FALSE(EndEffectsOn(*this, Controller(), whole));
}

TEST_F(BoardFlow, CompletingTheSecondOrThirdWaterwayRipplesAlongItFromStartToEnd)
{
    // The stage is made first so that its settings can be changed before the board is built.
    MakeStage();
    // Shorter timings keep the test quick, and a movement of 0.15 s within an interval of 0.2 s
    // lets one tile come to rest before the next rises.
    Stage().boardSettings.PathSolvedAnimationRepeatInterval = 0.2f;
    Stage().boardSettings.PathSolvedAnimationDuration = 0.15f;
    Prepare(LevelById(205));
    StartAndShow();
    for (int swaps = 0; swaps < 100 && !Controller().IsSolved(); ++swaps) {
        // Which waterways were whole before the swap; without this, one finished earlier would be
        // taken for one just completed, and its ripple would be long over.
        std::array<bool, 3> before{};
        for (int i = 0; i < 3; ++i) {
            Controller().GetPath(i, before[static_cast<std::size_t>(i)]);
        }
        ASSERT_NE(SwapHinted(), nullptr);
        // Starts at 1: only the second and third waterways are looked at, each having its own
        // model on the tile.
        for (int i = 1; i < 3; ++i) {
            bool solved = false;
            const std::vector<Tile*> path = Controller().GetPath(i, solved);
            // Four tiles is the least that gives two different inner ones, at indexes 1 and 2.
            // With three, the first and last inner tile would be the same and could not show a
            // direction.
            if (!solved || before[static_cast<std::size_t>(i)] || path.size() < 4) {
                continue;
            }
            auto modelAt = [&](std::size_t k) {
                GameTile* tile = TileAt(path[k]->Coordinates);
                // Index 1 belongs to the second waterway's model and index 2 to the third's. Null
                // if the tile has no such model.
                GameTilePathVariant* model = i == 1 ? tile->Path2Instance() : tile->Path3Instance();
                return model ? &model->GetNode() : nullptr;
            };
            engine::Node* first = modelAt(1);
            // The last tile before the end piece: index 2 on a path of four, index 3 on one of
            // five.
            engine::Node* last = modelAt(path.size() - 2);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            StepSeconds(0.27f);
            EXPECT_GT(first->LocalPosition().y, 0.01f) << "the first inner tile is up";
            EXPECT_NEAR(last->LocalPosition().y, 0.0f, 1e-4f) << "the last has not started";
            // An interval for each tile and 0.3 s more: 1.1 s for a path of four. By then the
            // ripple has passed and both models must be back at rest.
            StepSeconds(0.2f * static_cast<float>(path.size()) + 0.3f);
            EXPECT_NEAR(first->LocalPosition().y, 0.0f, 1e-3f);
            EXPECT_NEAR(last->LocalPosition().y, 0.0f, 1e-3f);
            // One completed waterway is enough; the failure below is reached only if the loop ends
            // without any that qualifies.
            return;
        }
    }
    FAIL() << "no second or third waterway of four tiles or more was completed";
}

}  // namespace
}  // namespace tuko::test
