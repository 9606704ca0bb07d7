// Whole boards, driven frame by frame with presses at the tiles' screen points.
#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoardFixture.h"
#include "board/GameTileDecoration.h"
#include "board/GameTilePathVariant.h"
#include "board/GameTileVariant.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "foundation/ComponentPool.h"
#include "progression/themes/ThemeRewardData.h"
#include "progression/themes/WorldStaticObject.h"
#include "engine/tween/Tweens.h"
#include "puzzle/Tile.h"

namespace tuko::test {
namespace {

// These three predicates share one plain function signature, so a test can hand any of them to
// FindTile by name or walk over several through a function pointer.
bool Selectable(const Tile& t) { return t.IsSelectable(); }
bool EndPiece(const Tile& t) { return t.GoalValue != 0; }
bool Locked(const Tile& t) { return t.IsLocked; }

// Everything the board tells the outside world, in order.
struct Recorder {
    std::vector<std::string> events;
    std::vector<std::string> sounds;

    // The handlers capture this recorder by address, so it must stay where it is while the board
    // can still raise events. Sounds go into a list of their own, which means the order of a sound
    // relative to an event is not kept.
    void Attach(GameInterface& board)
    {
        board.TilePressed.Subscribe([this](GameTile* t, bool ok) { events.push_back(std::string(ok ? "pressed " : "refused ") + Name(t)); });
        board.TileSelected.Subscribe([this](GameTile* t) { events.push_back("selected " + Name(t)); });
        board.TileDeselected.Subscribe([this](GameTile* t) { events.push_back("deselected " + Name(t)); });
        board.TilesSwapping.Subscribe([this](GameTile* a, GameTile* b) { events.push_back("swapping " + Name(a) + " " + Name(b)); });
        board.Finished.Subscribe([this] { events.push_back("finished"); });
        board.SoundRequested.Subscribe([this](std::string_view id) { sounds.emplace_back(id); });
    }
    // Tiles named by the test, else by the cell they showed when first named.
    std::string Name(const GameTile* t)
    {
        if (!t) {
            return "none";
        }
        // try_emplace leaves an existing label alone, so a tile keeps its first name even after a
        // swap has moved it to another cell. The cell text is built on each call, known tile or
        // not, so the tile needs its puzzle tile throughout.
        auto [it, added] = labels.try_emplace(t, t->GetTile()->Coordinates.ToString());
        return it->second;
    }
    // A test may fill this before pressing to get short names such as A and B in the expected
    // event lists.
    std::map<const GameTile*, std::string> labels;
};

// Whether a model's whole-waterway effect is playing, whichever kind it has.
bool EffectsOn(const GameTileVariant& model)
{
    switch (model.effectType) {
    // The pulse counts as playing while the renderer holds the pulse material itself; the pointers
    // are compared, so an equal copy of the material would not do.
    case GameTileVariant::EffectType::ColorPulse: return model.pulseRenderer && model.pulseRenderer->SharedMaterial() == model.pulseMaterial;
    case GameTileVariant::EffectType::Particles: return model.ps && model.ps->IsPlaying();
    case GameTileVariant::EffectType::Animation: {
        return model.anim && model.anim->IsPlaying();
    }
    // A model with no effect has nothing to switch on and passes as playing. A check that effects
    // are off therefore makes sense only on models that do have one.
    case GameTileVariant::EffectType::None: return true;
    }
    // Reached only when effectType holds a value outside the four enumerators.
    return false;
}

// Adds swaps made through real presses to the fixture, so tests exercise the same press handling
// as a player rather than calling the controller.
class BoardFlow : public BoardFixture {
protected:
    // Settling after the first press matters because a tile that is still rising ignores presses.
    // A failed ASSERT leaves just this helper, so the calling test runs on with the failure
    // recorded.
    void PressPair(GameTile* one, GameTile* two)
    {
        ASSERT_EQ(Press(one), one);
        Settle();
        ASSERT_EQ(Press(two), two);
        Settle();
    }
    // Shows a hint and swaps the pair it names; returns the first hinted tile.
    GameTile* SwapHinted(bool firstThenSecond = true)
    {
        Board().ShowHint();
        GameTile* first = Board().FirstHintedTile();
        GameTile* second = Board().SecondHintedTile();
        // ASSERT macros need a function returning void, so the failure is recorded with EXPECT and
        // signalled to the caller by the null return below.
        EXPECT_NE(first, nullptr);
        EXPECT_NE(second, nullptr);
        if (!first || !second) {
            return nullptr;
        }
        // Both pointers were read before any press, because a swap clears the board's hint. The
        // return value is the first hinted tile whichever way round the pair is pressed.
        if (firstThenSecond) {
            PressPair(first, second);
        } else {
            PressPair(second, first);
        }
        return first;
    }
};

TEST_F(BoardFlow, BuildsAndShowsACatalogueBoard)
{
    Prepare(LevelById(101));
    int started = 0;
    // Subscribed between Prepare and StartAndShow so that the start itself is counted; a later
    // subscription would miss it.
    Board().Started.Subscribe([&started] { ++started; });
    StartAndShow();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(Board().GameTileMap().Count(), Controller().GetTileMap().Count());
    EXPECT_TRUE(Controller().IsTimerRunning());
    EXPECT_GT(Board().DecoTileMap().Count(), 0u);
}

// The corners of the tiles' tops, in viewport units (0..1 across the view).
struct ViewBounds {
    // Starting with min far above and max far below any view position lets the first corner
    // replace both. With no tiles the bounds stay inverted.
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
};

// Projects six corners of each tile through the camera and keeps the extremes, so the result
// follows the tiles' real transforms and not the board's nominal size.
ViewBounds BoundsOf(const engine::Camera& camera, const HexMap<GameTile*>& tiles)
{
    ViewBounds b;
    for (const auto& [c, tile] : tiles) {
        for (int k = 0; k < 6; ++k) {
            // Corners lie on a circle of radius 1 in the tile's own space, 60 degrees apart. For k
            // = 1 the local point is about (0.5, 0, 0.87), which TransformPoint then carries into
            // the world.
            const float a = glm::radians(60.0f * static_cast<float>(k));
            const glm::vec3 corner = tile->GetNode().TransformPoint({std::cos(a), 0.0f, std::sin(a)});
            // The conversion to vec2 drops the depth, leaving the horizontal and vertical viewport
            // position.
            const glm::vec2 v(camera.WorldToViewportPoint(corner));
            b.min = glm::min(b.min, v);
            b.max = glm::max(b.max, v);
        }
    }
    return b;
}

TEST_F(BoardFlow, TheLargestIslandsFitTheViewOnTallAndWideScreens)
{
    for (const glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1280, 720)}) {
        for (const std::int32_t id : {501, 512}) {
            SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y) + ", level " + std::to_string(id));
            // gtest has already run SetUp once and will run TearDown after the test, so each case
            // first takes down the current fixture and then builds a new one. The pairs stay
            // balanced and no case inherits the previous board.
            TearDown();
            SetUp();
            // The screen size is set before Prepare and StartAndShow, so the board is built and
            // framed for it.
            _scene->Service<engine::RenderSettings>().screenSize = screen;
            Prepare(LevelById(id));
            StartAndShow();
            Step(30);
            const ViewBounds b = BoundsOf(Stage().Camera(), Board().GameTileMap());
            EXPECT_GT(b.min.x, 0.0f);
            EXPECT_GT(b.min.y, 0.0f);
            EXPECT_LT(b.max.x, 1.0f);
            // Viewport units put the edges at 0 and 1, so the four checks together demand that no
            // tile corner touches or crosses the border.
            EXPECT_LT(b.max.y, 1.0f);
            // Framed, not lost in the sea: the island spans a good part of the view one way or the other.
            EXPECT_GT(std::max(b.max.x - b.min.x, b.max.y - b.min.y), 0.45f);
        }
    }
}

TEST_F(BoardFlow, PressesBeforeTheBoardHasAppearedOrOffTheTilesDoNothing)
{
    Prepare(LevelById(101));
    Recorder recorder;
    recorder.Attach(Board());
    Board().StartBoard();
    // Two frames are enough to have tiles to find but too few for the board to finish appearing,
    // which is the state the next press needs.
    Step(2);
    GameTile* tile = FindTile(Selectable);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(Press(tile), nullptr) << "still appearing";
    // The limit keeps a board that never finishes appearing from hanging the test; the accepted
    // press at the end would then fail instead.
    for (int i = 0; i < 1200 && !Board().FullyShown(); ++i) {
        Step();
    }
    EXPECT_EQ(Board().ProcessPress({2.0f, 2.0f}), nullptr) << "a corner of the screen, over the sea";
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.sounds.empty());
    // This press comes after the checks for empty lists because it raises events and a sound of
    // its own. It also shows that the same tile refused earlier was refused for its timing.
    EXPECT_EQ(Press(tile), tile);
}

TEST_F(BoardFlow, EndPiecesAndLockedTilesRefuseWithAShakeAndASound)
{
    Prepare(LevelById(1));  // the tutorial board has locked tiles
    StartAndShow();
    Recorder recorder;
    recorder.Attach(Board());
    // A tile is picked first so that the refusals have a selection they could disturb. The events
    // of that pick are cleared below, leaving the lists to the refusals.
    GameTile* picked = FindTile(Selectable);
    ASSERT_EQ(Press(picked), picked);
    Settle();
    recorder.events.clear();
    recorder.sounds.clear();

    for (bool (*kind)(const Tile&) : {EndPiece, Locked}) {
        GameTile* tile = FindTile(kind);
        ASSERT_NE(tile, nullptr);
        const glm::vec3 rest = tile->GetNode().LocalPosition();
        EXPECT_EQ(Press(tile), tile);
        EXPECT_TRUE(tile->IsTweening()) << "shaking";
        // The ignored press returns null and raises nothing, which is why two kinds of tile
        // pressed twice each still give two events and two sounds.
        EXPECT_EQ(Press(tile), nullptr) << "a shaking tile ignores presses";
        Settle();
        const glm::vec3 after = tile->GetNode().LocalPosition();
        EXPECT_NEAR(glm::distance(rest, after), 0.0f, 1e-3f) << "the shake ends where it began";
    }
    ASSERT_EQ(recorder.events.size(), 2u);
    // rfind with position 0 can match only at the very start, so a result of 0 means the event
    // begins with the given word. The tile's name after it is left open.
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
    // Starts true so that the false after the first press must come from the handler; the second
    // press then has to turn it back.
    bool accepted = true;
    Board().TilePressed.Subscribe([&accepted](GameTile*, bool ok) { accepted = ok; });
    // A refused press still returns the tile that was hit. Whether it was accepted is told by the
    // event's flag, and the selection stays empty.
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
    // Replaces the whole label map, so the expected lists below can say A and B whatever cells the
    // two tiles stand on.
    recorder.labels = {{a, "A"}, {b, "B"}};

    // Press A, press A: picked and put back.
    ASSERT_EQ(Press(a), a);
    engine::Node& marker = Board().tileSelector->GetNode();
    // ActiveInHierarchy also needs the parents to be active, so this proves the marker can really
    // be seen. The later ActiveSelf check reads the marker's own switch, which must be off after
    // the release.
    EXPECT_TRUE(marker.ActiveInHierarchy());
    EXPECT_EQ(marker.Parent(), &a->GetNode()) << "the marker rides under the picked tile";
    EXPECT_EQ(Press(a), nullptr) << "still rising";
    Settle();
    EXPECT_GT(a->GetNode().LocalPosition().y, 0.3f);
    ASSERT_EQ(Press(a), a);
    EXPECT_FALSE(marker.ActiveSelf());
    Settle();
    EXPECT_NEAR(a->GetNode().LocalPosition().y, 0.0f, 1e-4f);
    // The change of selection is raised before the press that caused it, both on picking and on
    // releasing. Code listening to TilePressed can thus rely on the selection events having come
    // first.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"selected A", "pressed A", "deselected A", "pressed A"}));
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"TileSelect", "TileDeselect"}));

    // Press A, press B: one swap, no release.
    recorder.events.clear();
    recorder.sounds.clear();
    // The cells are copied before the swap, so the checks afterwards compare against the old
    // places whatever the swap does to the tiles' own Coordinates.
    const HexCoordinates cellA = a->GetTile()->Coordinates;
    const HexCoordinates cellB = b->GetTile()->Coordinates;
    ASSERT_EQ(Press(a), a);
    Settle();
    ASSERT_EQ(Press(b), b);
    EXPECT_TRUE(Board().IsSwapping());
    EXPECT_EQ(Press(b), nullptr) << "the diving tile ignores presses";
    Settle();
    EXPECT_FALSE(Board().IsSwapping());
    // A swap replaces the selection events of the second press: there is no "selected B" and no
    // "deselected A", although no tile is selected at the end.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"selected A", "pressed A", "swapping A B", "pressed B"}));
    EXPECT_EQ(recorder.sounds, (std::vector<std::string>{"TileSelect", "TileSwap"}));
    EXPECT_EQ(TileAt(cellA), b);
    EXPECT_EQ(TileAt(cellB), a);
    const glm::vec3 expectedA = Board().CoordinatesToPosition(cellB);
    EXPECT_NEAR(glm::distance(a->GetNode().LocalPosition(), expectedA), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(b->GetNode().LocalPosition(), Board().CoordinatesToPosition(cellA)), 0.0f, 1e-3f);
    EXPECT_EQ(Board().SelectedTile(), nullptr);
}

TEST_F(BoardFlow, TheHintedSwapLocksTheFirstHintedTileInEitherOrder)
{
    for (const bool firstThenSecond : {true, false}) {
        SCOPED_TRACE(firstThenSecond ? "first, then second" : "second, then first");
        TearDown();
        SetUp();
        Prepare(LevelById(103));
        StartAndShow();
        Board().ShowHint();
        // Read before the swap, since that clears the hint. SwapHinted asks for the hint again, so
        // this relies on ShowHint naming the same pair as long as nothing has moved.
        GameTile* second = Board().SecondHintedTile();
        GameTile* first = SwapHinted(firstThenSecond);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->GetTile()->IsLocked) << "locked at once";
        EXPECT_FALSE(second->GetTile()->IsLocked);
        EXPECT_EQ(Board().FirstHintedTile(), nullptr) << "a swap ends the hint";
        // Angle and height are taken before waiting for the locked look, as the reference for the
        // checks that follow it.
        const float angle = first->TileInstance()->GetRotation();
        const float restY = first->GetNode().LocalPosition().y;
        // The puzzle tile is locked straight away, while the look follows after LockDelay and
        // takes LockDuration. The extra tenth of a second keeps the check clear of the last frame.
        StepSeconds(Stage().boardSettings.LockDelay + Stage().boardSettings.LockDuration + 0.1f);
        // This holds only if the variant is its own locked counterpart, in other words if the
        // model has already been exchanged.
        EXPECT_EQ(first->GetTileVariant(), LockedVariantOf(first->GetTileVariant()));
        // The remainder by TileLookCount gives the look within a group of variants, and remainder
        // 1 is the locked one. Empty_Locked is accepted by name as well.
        EXPECT_EQ(static_cast<int>(first->GetTileVariant()) % TileLookCount == 1 || first->GetTileVariant() == TileVariant::Empty_Locked, true);
        EXPECT_FLOAT_EQ(first->TileInstance()->GetRotation(), angle) << "the locked look keeps the turn";
        EXPECT_NEAR(first->GetNode().LocalPosition().y, restY + Stage().boardSettings.LockedTileOffset, 1e-3f);
        EXPECT_FALSE(second->GetTile()->IsLocked);
    }
}

TEST_F(BoardFlow, AnyOtherSwapLocksNothing)
{
    Prepare(LevelById(103));
    StartAndShow();
    Board().ShowHint();
    GameTile* hinted = Board().FirstHintedTile();
    GameTile* other = nullptr;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // Takes the first selectable tile outside the hinted pair, so the swap uses one hinted
        // tile with a wrong partner.
        if (tile->GetTile()->IsSelectable() && tile != hinted && tile != Board().SecondHintedTile()) {
            other = tile;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    // Flags are stored in iteration order and compared by position, not by tile. This works
    // because the map's cells stay the same and the swap exchanges two tiles that were both free
    // to move.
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
    for (const auto& [c, tile] : Controller().GetTileMap()) {
        if (tile->IsSelectable()) {
            selectable.push_back(tile);
        }
    }
    ASSERT_GE(selectable.size(), 2u);
    // The visible tiles are looked up before the swap; afterwards the cells hold the other ones.
    GameTile* a = TileAt(selectable[0]->Coordinates);
    GameTile* b = TileAt(selectable[1]->Coordinates);
    // Going through the controller with false as the last argument still moves the tiles and
    // clears the hint, but raises none of the recorded events and no sound.
    Controller().SwapTiles(selectable[0], selectable[1], false);
    EXPECT_TRUE(a->IsTweening());
    EXPECT_TRUE(b->IsTweening());
    EXPECT_EQ(Board().FirstHintedTile(), nullptr);
    Settle();
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_TRUE(recorder.sounds.empty());
    EXPECT_EQ(TileAt(selectable[0]->Coordinates), a);
}

TEST_F(BoardFlow, ViewSnapsNearTheClosestMultipleOfThirtyDegrees)
{
    Prepare(LevelById(101));
    StartAndShow();
    struct Case {
        float from;
        float to;
    };
    // The angle is rounded to whole steps of 30: 44 / 30 is 1.47 and gives 30, while 46 / 30 is
    // 1.53 and gives 60. The tie at 15 goes up to 30, and -20 goes to -30, so negative angles
    // round to the nearest step too.
    for (const Case c : {Case{44.0f, 30.0f}, Case{46.0f, 60.0f}, Case{15.0f, 30.0f}, Case{-20.0f, -30.0f}}) {
        SCOPED_TRACE(c.from);
        Stage().rotateHolder->SetLocalEulerAngles({0.0f, c.from, 0.0f});
        Board().SpinCamera(0.0f, 1.0f);
        for (int i = 0; i < 600 && Board().IsSpinning(); ++i) {
            Step();
        }
        EXPECT_FALSE(Board().IsSpinning());
        float yaw = Stage().rotateHolder->LocalEulerAngles().y;
        float target = c.to;
        // fmod keeps the sign of its input, so two full turns are added first. Both -30 and 330
        // then come out as 330 and can be compared.
        yaw = std::fmod(yaw + 720.0f, 360.0f);
        target = std::fmod(target + 720.0f, 360.0f);
        EXPECT_NEAR(yaw, target, 0.15f);
    }
}

TEST_F(BoardFlow, DraggingTurnsTheViewAboutTheBoardAndAReleaseSpinsIt)
{
    Prepare(LevelById(101));
    StartAndShow();
    const glm::vec3 center = Stage().boardCenter->Position();
    const float before = glm::distance(Stage().Camera().GetNode().Position(), center);
    Board().ProcessDragBegin({0.0f, 0.0f});
    Board().ProcessDrag({40.0f, 3.0f});
    const float yaw = Stage().rotateHolder->LocalEulerAngles().y;
    // The yaw follows the horizontal part of the drag alone: 40 units times RotateSpeed, with the
    // 3 vertical units adding nothing.
    EXPECT_NEAR(yaw, 40.0f * Stage().boardSettings.RotateSpeed, 1e-3f);
    EXPECT_NEAR(glm::distance(Stage().Camera().GetNode().Position(), center), before, 1e-3f) << "the rig swings around the centre";
    Board().ProcessDragEnd({30.0f, 0.0f});
    EXPECT_TRUE(Board().IsSpinning());
    Step();
    EXPECT_GT(Stage().rotateHolder->LocalEulerAngles().y, yaw) << "it keeps turning after the release";
    Board().ProcessDragBegin({0.0f, 0.0f});
    EXPECT_FALSE(Board().IsSpinning()) << "a new drag stops the spin";
    Board().ProcessDragEnd({0.0f, 0.0f});
    for (int i = 0; i < 900 && Board().IsSpinning(); ++i) {
        Step();
    }
    // The remainder lands just above 0 or just below 30 depending on which side of a step the view
    // stops. A yaw of 60.1 gives 0.1 and 59.9 gives 29.9, and both count as at rest on 60.
    const float rest = std::fmod(Stage().rotateHolder->LocalEulerAngles().y + 720.0f, 30.0f);
    EXPECT_TRUE(rest < 0.15f || rest > 29.85f) << rest;
}

// A board of exactly the given cells (columns of three, one waterway across when it fits).
LevelParameters TinyLevel(const std::string& layout, std::int32_t width, std::int32_t height, std::int32_t paths)
{
    LevelParameters p;
    // The id depends on the length of the layout alone, so "1" gives 9001 and the nine-digit
    // layout 9009. Layouts of equal length share an id but differ in their seed, which contains
    // the layout text.
    p.LevelId = 9000 + static_cast<std::int32_t>(layout.size());
    p.Seed = "tiny-" + layout;
    p.Width = width;
    p.Height = height;
    p.PathCount = paths;
    p.Layout = layout;
    return p;
}

TEST_F(BoardFlow, FinishedComesHalfWayThroughTheFirstWave)
{
    struct Case {
        LevelParameters level;
        std::size_t tiles;
        std::size_t bumpedAtFinished;
    };
    // The nine digits of the second layout include two zeros, which leaves seven tiles. Three of
    // those have started their bump when Finished is raised; on the one-tile board the single tile
    // has.
    const Case cases[] = {
        {TinyLevel("1", 0, 0, 0), 1, 1},
        {TinyLevel("021111012", 2, 2, 1), 7, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tiles);
        TearDown();
        SetUp();
        MakeStage();
        Stage().boardSettings.TileMoveDuration = 30.0f;  // every bump still running when counted
        Prepare(c.level, false);
        StartAndShow();
        ASSERT_EQ(Board().GameTileMap().Count(), c.tiles);
        std::size_t bumped = 0;
        int finished = 0;
        // The count is taken inside the callback, since the moment at which Finished is raised is
        // what matters. A tile counts once the wave has reached it, because its long bump is still
        // running.
        Board().Finished.Subscribe([&] {
            ++finished;
            for (const auto& [cell, tile] : Board().GameTileMap()) {
                bumped += engine::IsTweening(tile->GetNode()) ? 1 : 0;
            }
        });
        Board().OnGameSolved();
        // Covers the first wave, the pause and the second wave, so an event raised again by the
        // repeat would be caught.
        StepSeconds(Stage().boardSettings.SolvedAnimationDuration * 2.0f + Stage().boardSettings.SolvedAnimationRepeatInterval);
        EXPECT_EQ(finished, 1) << "raised once, though the wave repeats";
        EXPECT_EQ(bumped, c.bumpedAtFinished);
    }
}

TEST_F(BoardFlow, TheSameLevelBuiltTwiceLooksTheSameAndReusesEveryPooledObject)
{
    const WorldData& world = Catalogue().worlds.front();
    MakeStage(world.theme, world.id);
    Prepare(world.levels[5]->GetParameters());
    StartAndShow();
    const std::string first = BoardLook(Board());
    // These two searches make sure that the text being compared describes reward objects and
    // decorations; without them, two bare boards would match and prove little.
    EXPECT_NE(first.find("reward "), std::string::npos);
    EXPECT_NE(first.find("(Clone)("), std::string::npos) << "some decorations were drawn";
    const std::size_t created = Board().CreatedObjectCount();

    bool stopped = false;
    Board().Stop([&stopped] { stopped = true; }, false);
    EXPECT_TRUE(stopped) << "without animation the callback runs within Stop";
    EXPECT_EQ(Board().GameTileMap().Count(), 0u);
    EXPECT_EQ(Board().DecoTileMap().Count(), 0u);
    Step();

    // Started again without another Prepare, so the same level runs on the same stage and any
    // difference must come from the rebuild or from what the pools hand back.
    StartAndShow();
    EXPECT_EQ(BoardLook(Board()), first);
    EXPECT_EQ(Board().CreatedObjectCount(), created) << "the second board of a theme makes nothing new";
}

TEST_F(BoardFlow, StopReturnsEveryObjectToItsPool)
{
    for (const bool animate : {false, true}) {
        SCOPED_TRACE(animate ? "animated" : "at once");
        TearDown();
        SetUp();
        const WorldData& world = Catalogue().worlds.front();
        MakeStage(world.theme, world.id);
        Prepare(world.levels[3]->GetParameters());
        StartAndShow();
        // Leaves a tile picked, so that Stop has a selection to drop and must raise TileDeselected
        // for it.
        ASSERT_EQ(Press(FindTile(Selectable)), FindTile(Selectable));
        const std::size_t tiles = Board().GameTileMap().Count();
        const std::size_t rings = Board().DecoTileMap().Count();
        std::size_t models = 0;
        std::size_t paths = 0;
        for (const auto& [c, tile] : Board().GameTileMap()) {
            models += 1;
            // Besides its main model, a tile may carry one more for the second waterway and one
            // for the third. These go back to separate pools and are counted apart.
            paths += (tile->Path2Instance() ? 1 : 0) + (tile->Path3Instance() ? 1 : 0);
        }
        const std::size_t objects = Board().ThemeObjects().size();
        int deselected = 0;
        Board().TileDeselected.Subscribe([&deselected](GameTile*) { ++deselected; });
        int calls = 0;
        Board().Stop([&calls] { ++calls; }, animate);
        EXPECT_EQ(deselected, 1) << "the pick is dropped";
        if (animate) {
            EXPECT_EQ(calls, 0) << "waits for the last tile to hide";
            // While the tiles are hiding, the map must still hold them; it may be emptied only
            // when the last one is gone.
            EXPECT_EQ(Board().GameTileMap().Count(), tiles);
            for (int i = 0; i < 600 && calls == 0; ++i) {
                Step();
            }
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Board().GameTilePool()->Count(), tiles);
        EXPECT_EQ(Board().DecoTilePool()->Count(), rings);
        std::size_t pooledModels = 0;
        std::size_t pooledPaths = 0;
        for (int v = 0; v < TileVariantCount; ++v) {
            pooledModels += Board().TileVariantPool(v)->Count();
        }
        for (int v = 0; v < TilePathVariantCount; ++v) {
            pooledPaths += Board().TilePathVariantPool(v)->Count();
        }
        // The ring tiles draw their models from the same variant pools as the game tiles, so the
        // pools must hold one model for each tile of both kinds.
        EXPECT_EQ(pooledModels, models + rings);
        EXPECT_EQ(pooledPaths, paths);
        EXPECT_TRUE(Board().ThemeObjects().empty());
        Step();
        EXPECT_TRUE(Stage().tileHolder->GetAllInChildren<WorldStaticObject>(true).empty()) << objects << " world objects made";
        EXPECT_FALSE(Controller().IsTimerRunning());
        EXPECT_EQ(Board().ProcessPress({640.0f, 360.0f}), nullptr);
    }
}

TEST_F(BoardFlow, ATheme_ChangeRebuildsTheModelPoolsAndTheSameThemeKeepsThem)
{
    Prepare(LevelById(101));
    StartAndShow();
    ComponentPool<GameTileVariant>* before = Board().TileVariantPool(0);
    // Kept purely for comparing addresses. The pool it came from may be gone after the change of
    // theme, so it must not be dereferenced then.
    const auto* beforeTemplate = &before->Original();
    Board().Stop(nullptr, false);
    StartAndShow();
    EXPECT_EQ(Board().TileVariantPool(0), before);
    Board().Stop(nullptr, false);

    const ThemeData& other = *_library->Theme("C");
    // Setting the theme changes nothing by itself here; the pools are expected to be rebuilt by
    // the StartAndShow that follows.
    Board().fallbackTheme = &other;
    StartAndShow();
    ASSERT_EQ(Board().TileVariantPoolCount(), static_cast<std::size_t>(TileVariantCount));
    // The new pools copy the other theme's models (a new pool may well reuse the old address).
    EXPECT_NE(&Board().TileVariantPool(0)->Original(), beforeTemplate);
    EXPECT_EQ(&Board().TileVariantPool(0)->Original(), other.TileVariants()[0]);
    EXPECT_EQ(Board().CurrentThemeData(), &other);
    Board().Stop(nullptr, false);
}

TEST_F(BoardFlow, FollowingHintsSolvesCatalogueLevelsToFinished)
{
    const auto& worlds = Catalogue().worlds;
    ASSERT_GE(worlds.size(), 3u);
    // Pairs of world index and level index, both counted from zero.
    const std::pair<int, int> picks[] = {{0, 0}, {0, 11}, {2, 6}, {4, 11}};
    for (const auto& [w, l] : picks) {
        const WorldData& world = worlds[static_cast<std::size_t>(w)];
        ASSERT_LT(static_cast<std::size_t>(l), world.levels.size());
        SCOPED_TRACE(world.levels[static_cast<std::size_t>(l)]->Id());
        TearDown();
        SetUp();
        MakeStage(world.theme, world.id);
        Prepare(world.levels[static_cast<std::size_t>(l)]->GetParameters());
        StartAndShow();
        int finished = 0;
        Board().Finished.Subscribe([&finished] { ++finished; });
        // Odd and even swaps press the hinted pair in opposite orders, so both ways are used
        // within one solve. The limit of 200 ends the loop if hints stop leading to a solution.
        for (int swaps = 0; swaps < 200 && !Controller().IsSolved(); ++swaps) {
            ASSERT_NE(SwapHinted(swaps % 2 == 0), nullptr);
        }
        ASSERT_TRUE(Controller().IsSolved());
        EXPECT_EQ(Board().ProcessPress(ScreenPoint(*Board().GameTileMap().At(0).second)), nullptr) << "solved boards ignore presses";
        // Finished may already have come while the last swap was settling, in which case this loop
        // does nothing. Otherwise it waits up to 600 frames.
        for (int i = 0; i < 600 && finished == 0; ++i) {
            Step();
        }
        EXPECT_EQ(finished, 1);
        // Every waterway is whole, so every end piece plays its effect.
        for (const HexPathConstraint& constraint : Controller().PathConstraints()) {
            for (const HexCoordinates end : {constraint.Start, constraint.Goal}) {
                EXPECT_TRUE(EffectsOn(*TileAt(end)->TileInstance())) << end.ToString();
            }
        }
        Board().Stop(nullptr, true);
        StepSeconds(3.0f);
        EXPECT_EQ(Board().GameTileMap().Count(), 0u);
    }
}


// Whether the end pieces of waterway index i show their effect.
bool EndEffectsOn(BoardFixture& f, GameController& controller, int i)
{
    for (const HexPathConstraint& c : controller.PathConstraints()) {
        // Constraint values count from 1 and the index from 0, so index 0 looks for value 1. An
        // index without a waterway falls through to false.
        if (c.Value == i + 1) {
            return EffectsOn(*f.Board().GameTileMap().GetOr(c.Start, nullptr)->TileInstance()) &&
                   EffectsOn(*f.Board().GameTileMap().GetOr(c.Goal, nullptr)->TileInstance());
        }
    }
    return false;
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
    for (int swaps = 0; swaps < 100 && whole < 0; ++swaps) {
        ASSERT_NE(SwapHinted(), nullptr);
        // GetPath is asked for three indices although the board may have fewer waterways, so the
        // comparison with the lights is limited to those that exist.
        for (int i = 0; i < 3; ++i) {
            bool solved = false;
            Controller().GetPath(i, solved);
            if (i < static_cast<int>(Controller().PathConstraints().size())) {
                EXPECT_EQ(EndEffectsOn(*this, Controller(), i), solved) << "waterway " << i + 1;
            }
            // Remembers the first whole waterway, and only while the board as a whole is unsolved,
            // because a solved board ignores the presses needed below.
            if (solved && whole < 0 && !Controller().IsSolved()) {
                whole = i;
            }
        }
    }
    ASSERT_GE(whole, 0);
    // Swap an inner tile of that waterway with a tile of another shape: it breaks.
    bool solved = false;
    const std::vector<Tile*> path = Controller().GetPath(whole, solved);
    // With at least three tiles, path[1] lies between the two ends, which cannot be moved
    // themselves.
    ASSERT_GE(path.size(), 3u);
    // Hinted swaps lock what they fix; free one inner tile again so the player can move it.
    path[1]->IsLocked = false;
    GameTile* inner = TileAt(path[1]->Coordinates);
    GameTile* other = nullptr;
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // A tile with an equal hash could take the place without breaking the waterway, and one
        // from the path itself would merely rearrange it, so both are passed over.
        if (tile->GetTile()->IsSelectable() && tile->GetTile()->Hash() != inner->GetTile()->Hash() &&
            std::find(path.begin(), path.end(), tile->GetTile()) == path.end()) {
            other = tile;
            break;
        }
    }
    ASSERT_NE(other, nullptr);
    PressPair(inner, other);
    // Called for its flag alone; the returned tiles are dropped.
    Controller().GetPath(whole, solved);
    ASSERT_FALSE(solved);
    EXPECT_FALSE(EndEffectsOn(*this, Controller(), whole));
}

TEST_F(BoardFlow, CompletingTheSecondOrThirdWaterwayRipplesAlongItFromStartToEnd)
{
    MakeStage();
    // With a bump of 0.15 s and an interval of 0.2 s, one tile is down again before the next one
    // rises, so a check in between can tell the tiles apart.
    Stage().boardSettings.PathSolvedAnimationRepeatInterval = 0.2f;
    Stage().boardSettings.PathSolvedAnimationDuration = 0.15f;
    Prepare(LevelById(205));
    StartAndShow();
    for (int swaps = 0; swaps < 100 && !Controller().IsSolved(); ++swaps) {
        // The state before each swap is kept so that only a waterway completed by this very swap
        // is examined.
        std::array<bool, 3> before{};
        for (int i = 0; i < 3; ++i) {
            Controller().GetPath(i, before[static_cast<std::size_t>(i)]);
        }
        ASSERT_NE(SwapHinted(), nullptr);
        for (int i = 1; i < 3; ++i) {
            bool solved = false;
            const std::vector<Tile*> path = Controller().GetPath(i, solved);
            // Four tiles are the least that give two different inner ones: indices 1 and 2. With
            // three, the first and last inner tile would be the same.
            if (!solved || before[static_cast<std::size_t>(i)] || path.size() < 4) {
                continue;
            }
            // Finds the node that ripples: the tile's separate model for the second or third
            // waterway, not the tile itself. The loop starts at index 1 because the first waterway
            // has no such model here.
            auto modelAt = [&](std::size_t k) {
                GameTile* tile = TileAt(path[k]->Coordinates);
                GameTilePathVariant* model = i == 1 ? tile->Path2Instance() : tile->Path3Instance();
                return model ? &model->GetNode() : nullptr;
            };
            engine::Node* first = modelAt(1);
            engine::Node* last = modelAt(path.size() - 2);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            StepSeconds(0.27f);
            EXPECT_GT(first->LocalPosition().y, 0.01f) << "the first inner tile is up";
            EXPECT_NEAR(last->LocalPosition().y, 0.0f, 1e-4f) << "the last has not started";
            // The wait grows with the length of the waterway: five tiles give 0.2 * 5 + 0.3 = 1.3
            // s, enough for the ripple to pass the last inner tile and for it to come down.
            StepSeconds(0.2f * static_cast<float>(path.size()) + 0.3f);
            EXPECT_NEAR(first->LocalPosition().y, 0.0f, 1e-3f);
            EXPECT_NEAR(last->LocalPosition().y, 0.0f, 1e-3f);
            return;
        }
    }
    // Reached only if no suitable waterway was completed, so the test cannot pass without having
    // checked a ripple.
    FAIL() << "no second or third waterway of four tiles or more was completed";
}

TEST_F(BoardFlow, RingsSinkByTheirIndexAndFillHiddenCells)
{
    MakeStage();
    // The plain curves: ring 0 a whole unit down, the last ring not at all, no variation.
    Stage().boardSettings.HeightFalloff = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    Stage().boardSettings.HeightVariation = engine::AnimationCurve::Constant(0.0f);
    LevelParameters withHidden;
    for (const WorldData& world : Catalogue().worlds) {
        for (const auto& level : world.levels) {
            // An empty layout means that nothing has been chosen yet, so the first level with
            // hidden cells is kept and later ones are passed over.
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
        // True for any cell that is not in ring 1, so the height of 0 below is checked for ring 1
        // alone. Cells in neither ring, such as filled holes, get no height check.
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
        if (Board().GameTileMap().Contains(hidden)) {
            continue;  // a candidate the generator kept
        }
        ++filled;
        EXPECT_TRUE(Board().DecoTileMap().Contains(hidden)) << "filled like the sea";
        EXPECT_EQ(std::find(ring0.begin(), ring0.end(), hidden), ring0.end()) << "never carries world objects";
        EXPECT_EQ(std::find(ring1.begin(), ring1.end(), hidden), ring1.end());
    }
    // Guards against the case where the generator kept each candidate and the loop above checked
    // nothing.
    EXPECT_GT(filled, 0);
    // Each list runs around the board by angle.
    for (const auto* ring : {&ring0, &ring1}) {
        int previous = -1000;
        for (const HexCoordinates c : *ring) {
            const glm::vec3 p = Board().CoordinatesToPosition(c) + Board().TileOffset();
            // The angle is cut to hundredths of a radian, so keys run from -314 to 314 and the
            // starting value of -1000 lies below them. Neighbours closer than that may share a
            // key, which is why equal keys pass.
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
    // Asking for a ring beyond EdgeCount gives an empty list and not an error.
    EXPECT_TRUE(Board().GetEdgeCoordinates(1).empty());
    const std::vector<HexCoordinates> outer = Board().GetOuterEdgeCoordinates();
    const std::vector<HexCoordinates>& ring = Board().GetEdgeCoordinates(0);
    for (const HexCoordinates c : ring) {
        EXPECT_EQ(std::count(outer.begin(), outer.end(), c), 1) << c.ToString();
    }
    const std::int32_t width = Controller().Parameters().Width;
    for (const HexCoordinates c : outer) {
        // Outer cells come from the ring or from the columns just outside the board: with a width
        // of 6 those are Q = -1 and Q = 7. The count below makes sure a cell that fits both is
        // listed once.
        EXPECT_TRUE(c.Q == -1 || c.Q == width + 1 || std::find(ring.begin(), ring.end(), c) != ring.end());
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
        // A wanted ring beyond the last one is pulled in to it: with two rings, an object asking
        // for ring 3 stands on ring 1.
        const auto& ring = Board().GetEdgeCoordinates(std::min(object->PlaceOnEdgeRing(), Stage().boardSettings.EdgeCount - 1));
        EXPECT_NE(std::find(ring.begin(), ring.end(), c), ring.end()) << c.ToString();
        const glm::vec3 cell = Board().CoordinatesToPosition(c);
        const glm::vec3 at = object->GetNode().LocalPosition();
        // Measured on the ground plane, so the sinking of the ring does not count towards the
        // distance. The small addition allows for rounding.
        EXPECT_LE(glm::distance(glm::vec2(cell.x, cell.z), glm::vec2(at.x, at.z)), 0.5f + 1e-4f) << "nudged off the centre by half a tile at most";
    }
    for (const auto& [c, tile] : Board().GameTileMap()) {
        // The point is about 0.14 off the centre sideways and 2 above it, so the search must find
        // the tile from nearby and not be misled by height.
        EXPECT_EQ(Board().GetTileClosestTo(tile->GetNode().Position() + glm::vec3(0.1f, 2.0f, -0.1f)), tile);
    }
}

TEST_F(BoardFlow, TakingTheBoardDownDuringTheSolvedWaveBringsTheCameraHome)
{
    Prepare(LevelById(101));
    StartAndShow();
    Board().OnGameSolved();
    EXPECT_TRUE(Board().IsSolvedAnimationRunning());
    // Something swings the camera and rolls it; the roll never shows.
    Stage().cameraHolder->SetLocalPosition({1.0f, 2.0f, 0.0f});
    Stage().cameraHolder->SetLocalEulerAngles({30.0f, 20.0f, 12.0f});
    Stage().rotateHolder->SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    // One frame is enough for the running solved animation to take the roll out again; the
    // position and the other angles are left for Stop to bring back.
    Step();
    EXPECT_NEAR(Stage().cameraHolder->LocalEulerAngles().z, 0.0f, 1e-3f);

    bool done = false;
    Board().Stop([&done] { done = true; }, false);
    EXPECT_TRUE(done);
    // The callback tells that the board is down, not that the camera has arrived: the solved
    // animation stays marked as running for about RaiseTime longer.
    EXPECT_TRUE(Board().IsSolvedAnimationRunning()) << "until the camera is home";
    StepSeconds(Stage().boardSettings.RaiseTime + 0.1f);
    EXPECT_FALSE(Board().IsSolvedAnimationRunning());
    EXPECT_NEAR(glm::length(Stage().cameraHolder->LocalPosition()), 0.0f, 1e-4f);
    const glm::vec3 euler = Stage().cameraHolder->LocalEulerAngles();
    EXPECT_NEAR(euler.x, 55.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-2f);
    EXPECT_NEAR(glm::length(Stage().rotateHolder->LocalPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(std::fmod(Stage().rotateHolder->LocalEulerAngles().y + 360.0f, 360.0f), 0.0f, 1e-2f);

    // The next board starts cleanly, and the old wave never touches it.
    StartAndShow();
    // These frames give any leftover of the old wave the chance to lift a tile, which the height
    // check below would notice.
    Step(120);
    for (const auto& [c, tile] : Board().GameTileMap()) {
        EXPECT_NEAR(tile->GetNode().LocalPosition().y, tile->InitialPosition().y, 1e-4f);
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
        MakeStage();
        Stage().boardSettings.Variant1TilesPercentage = c.v1;
        Stage().boardSettings.Variant2TilesPercentage = c.v2;
        Stage().boardSettings.Variant3TilesPercentage = c.v3;
        Prepare(LevelById(305));
        StartAndShow();
        const LevelParameters& p = Controller().Parameters();
        const int n = static_cast<int>(Board().GameTileMap().Count());
        // Two end pieces for each waterway are taken off first; removing the locked tiles as well
        // leaves the ordinary ones that can receive a look.
        const int w = n - 2 * p.PathCount;
        const int ordinary = w - p.LockedTileCount;
        std::array<int, TileLookCount> looks{};
        for (const auto& [cell, tile] : Board().GameTileMap()) {
            const Tile& t = *tile->GetTile();
            const int v = static_cast<int>(tile->GetTileVariant());
            // Locked tiles are sorted out before end pieces, and neither kind enters the tally of
            // looks.
            if (t.IsLocked) {
                EXPECT_EQ(v % TileLookCount, 1) << "locked tiles get the locked look";
                EXPECT_NEAR(tile->InitialPosition().y, Stage().boardSettings.LockedTileOffset, 1e-5f);
            } else if (t.GoalValue != 0) {
                EXPECT_GE(v, static_cast<int>(TileVariant::Path1_Start)) << "end pieces show their start or end art";
            } else {
                ++looks[static_cast<std::size_t>(v % TileLookCount)];
            }
        }
        // The fractions apply to w, which still includes locked tiles, but the results are capped
        // by the ordinary tiles left. With w = 40 and 4 locked, fractions of 0.2, 0.15 and 0.1
        // give 8, 6 and 4, leaving 36 - 18 = 18 plain ones. The conversion to int drops any
        // remainder.
        const int c1 = std::min(ordinary, static_cast<int>(c.v1 * static_cast<float>(w)));
        const int c2 = std::min(ordinary - c1, static_cast<int>(c.v2 * static_cast<float>(w)));
        const int c3 = std::min(ordinary - c1 - c2, static_cast<int>(c.v3 * static_cast<float>(w)));
        EXPECT_EQ(looks[2], c1);
        EXPECT_EQ(looks[3], c2);
        EXPECT_EQ(looks[4], c3);
        EXPECT_EQ(looks[0], ordinary - c1 - c2 - c3);
        // Look 1 is kept for locked tiles, so no ordinary tile may have it.
        EXPECT_EQ(looks[1], 0);
    }
}

}  // namespace
}  // namespace tuko::test
