/*
 * Runs the game screen over a real board, from the intro through play to leaving or victory.
 * GameScreenFixture joins the stage, the screen, its buttons and a set of characters that only
 * count their calls. Play() brings a level up, EndIntro() raises the event that hands the game to
 * the player, and Leave() goes back to the level select, so tests call them in that order.
 * GameScreenKeys continues from there with the keyboard focus on the board. The last test has the
 * screen put together by its builder and checks the level label.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "board/BoardKeyboardCursor.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/render/Camera.h"
#include "engine/scene/Layers.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "foundation/GameConfig.h"
#include "progression/CatalogueWorlds.h"
#include "progression/LevelManager.h"
#include "screens/GameScreenBuilder.h"
#include "screens/ScreenKit.h"
#include "ui/TransitionableLabel.h"
#include "ui/FitCanvasToCamera.h"
#include "progression/themes/ThemeManager.h"
#include "puzzle/GameController.h"
#include "screens/GameScreen.h"
#include "screens/GameScreenCharacters.h"
#include "ScreensFixture.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using test::PlainScreen;

constexpr engine::LayerMask ClutterLayers = engine::Layers::Mask(engine::LayerId::Clutter, engine::LayerId::DepthPrePass);

// Characters that only keep count; the intro ends when the test says so.
class CountingCharacters : public GameScreenCharacters {
public:
    void PlayIntroSequence() override { ++intros; }
    void RushIntroSequence() override { ++rushes; }
    void PlayContinueSequence() override { ++continues; }
    void PlayOutroSequence() override { ++outros; }
    void HideCharacters() override { ++hides; }
    // Handed out by reference, so a handler the screen adds is on the same event that EndIntro()
    // raises.
    engine::Event<>& IntroSequenceFinished() override { return finished; }
    Transitionable* GoodWindow() override { return good; }
    Transitionable* BadWindow() override { return bad; }
    // The position is ignored: the flag answers for whichever press comes next.
    bool TakesPress(glm::vec2) override { return onWindow; }

    bool onWindow = false;  // the next presses land on a character window
    int intros = 0, rushes = 0, continues = 0, outros = 0, hides = 0;
    engine::Event<> finished;
    Transitionable* good = nullptr;
    Transitionable* bad = nullptr;
};

// A real board on its stage, the game screen over it and a level select screen to return to.
class GameScreenFixture : public test::BoardFixture {
public:
    void SetUp() override
    {
        GameConfig::UseInMemory();
        BoardFixture::SetUp();
        // A failed ASSERT inside a helper leaves only that helper. This wrapper makes the caller
        // stop as well, so no test goes on with a stage that was not built.
        ASSERT_NO_FATAL_FAILURE(MakeStage("B"));
        _parts = std::make_unique<test::ScreenParts>(*_scene);
        engine::Node& root = _scene->CreateNode("Screens");
        _parts->MakeScreen("Controls", root, UIScreenId::Controls);
        _parts->MakeScreen("LevelSelect", root, UIScreenId::LevelSelect);
        // Pause and victory are marked as popups because they appear over the game screen instead
        // of replacing it.
        _parts->MakeScreen("Pause", root, UIScreenId::Pause).isPopup = true;
        _parts->MakeScreen("Victory", root, UIScreenId::Victory).isPopup = true;
        _game = &_parts->MakeScreen<GameScreen>("Game", root);
        engine::Node& node = _game->GetNode();
        _game->_hintButton = &_parts->MakeButton("Hint", node);
        _game->_eyeButton = &_parts->MakeButton("Eye", node);
        _game->pauseButton = &_parts->MakeButton("PauseButton", node);
        // The screen works on the stage's own camera, holder and fitting, so the tests can read
        // its effects from Stage().
        _game->_camera = &Stage().Camera();
        _game->cameraHolder = Stage().cameraHolder;
        _game->fitToCamera = &Stage().Fit();
        _game->characters = &_characters;
        // The windows are ordinary buttons here, since the interface asks only for a
        // Transitionable.
        _characters.good = &_parts->MakeButton("GoodWindow", root);
        _characters.bad = &_parts->MakeButton("BadWindow", root);
        _screens = &root.Add<UIScreenManager>();
        Step();
        // Play() starts its transition from the level select, so that screen has to be up first.
        _screens->Show(UIScreenId::LevelSelect);
        StepSeconds(1.0f);
    }
    void TearDown() override
    {
        BoardFixture::TearDown();
        GameConfig::UseInMemory();
    }

    // A new game of the first catalogue level, up to its last tile shown.
    void Play()
    {
        // The puzzle is prepared before the transition, so there is a board to show when the game
        // screen comes in.
        ASSERT_NO_FATAL_FAILURE(Prepare(LevelById(101)));
        _screens->Transition(UIScreenId::LevelSelect, UIScreenId::Game);
        // Board and screen finish at different times and both are waited for. The limit of 1200
        // frames turns a stall into a failed assertion below instead of an endless loop.
        for (int i = 0; i < 1200 && !(Board().FullyShown() && _game->State() == TransitionState::ShowFinish); ++i) {
            Step();
        }
        ASSERT_TRUE(Board().FullyShown());
        ASSERT_EQ(_game->State(), TransitionState::ShowFinish);
    }
    void EndIntro()
    {
        _characters.finished.Raise();
        // The event alone is not enough: the camera and the play buttons need time to reach their
        // places.
        StepSeconds(2.0f);
        ASSERT_FALSE(_game->IsPlayingIntroSequence());
    }
    void Leave()
    {
        _screens->Transition(UIScreenId::Game, UIScreenId::LevelSelect);
        // The screen finishes hiding only after the board has been taken down, so this waits for
        // the state and not for a fixed time.
        for (int i = 0; i < 1200 && _game->State() != TransitionState::HideFinish; ++i) {
            Step();
        }
        ASSERT_EQ(_game->State(), TransitionState::HideFinish);
        StepSeconds(0.5f);
    }
    engine::PointerData PressOn(const GameTile& tile) const
    {
        engine::PointerData data;
        data.position = ScreenPoint(tile);
        // Equal press and current positions describe a tap that has not travelled.
        data.pressPosition = data.position;
        return data;
    }
    GameTile* SelectableTile() const
    {
        // Gives null if no tile qualifies, so callers check the result.
        return FindTile([](const Tile& t) { return t.IsSelectable(); });
    }

    std::unique_ptr<test::ScreenParts> _parts;
    CountingCharacters _characters;
    GameScreen* _game = nullptr;
    UIScreenManager* _screens = nullptr;
};

TEST_F(GameScreenFixture, TheIntroPlaysOnTheFirstNewGameAndEveryFifthAfter)
{
    // With one intro every five games, games 1 and 6 have it.
    const bool expected[] = {true, false, false, false, false, true, false};
    int intros = 0;
    for (std::size_t game = 0; game < std::size(expected); ++game) {
        SCOPED_TRACE("new game " + std::to_string(game + 1));
        ASSERT_NO_FATAL_FAILURE(Play());
        EXPECT_EQ(_game->IsPlayingIntroSequence(), expected[game]);
        intros += expected[game] ? 1 : 0;
        EXPECT_EQ(_characters.intros, intros);
        // A game without an intro plays the continue sequence, so the two counts add up to the
        // games played: after game 6 there are 2 intros and 4 continues.
        EXPECT_EQ(_characters.continues, static_cast<int>(game + 1) - intros);
        // The play buttons wait for the intro to end.
        EXPECT_EQ(_game->_hintButton->State() == TransitionState::ShowFinish, !expected[game]);
        if (expected[game]) {
            ASSERT_NO_FATAL_FAILURE(EndIntro());
            EXPECT_EQ(_game->_hintButton->State(), TransitionState::ShowFinish);
            EXPECT_EQ(_game->pauseButton->State(), TransitionState::ShowFinish);
        }
        ASSERT_NO_FATAL_FAILURE(Leave());
        // The characters are hidden once per departure, whether or not there was an intro.
        EXPECT_EQ(_characters.hides, static_cast<int>(game + 1));
    }
}

// During the intro a press hurries the characters along and back does nothing; once it is
// over both reach the game again.
TEST_F(GameScreenFixture, APressDuringTheIntroRushesItAndNeverReachesTheBoard)
{
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_TRUE(_game->IsPlayingIntroSequence());
    GameTile* tile = SelectableTile();
    ASSERT_NE(tile, nullptr);

    _game->OnGameScreenPressed(PressOn(*tile));
    EXPECT_EQ(_characters.rushes, 1);
    // The tile is one that could be picked, so an empty selection shows that the press went to the
    // characters and no further.
    EXPECT_EQ(Board().SelectedTile(), nullptr);
    _screens->TryGoBack();
    StepSeconds(0.5f);
    // Back is tried while the intro runs; the half second would be enough for the pause popup to
    // appear if the request had been taken.
    EXPECT_EQ(_screens->GetScreen(UIScreenId::Pause)->State(), TransitionState::HideFinish);

    ASSERT_NO_FATAL_FAILURE(EndIntro());
    // The camera is home and the island framed again.
    EXPECT_NEAR(Stage().cameraHolder->LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_TRUE(Stage().Fit().Enabled());
    // A press on a character's window is the character's.
    _characters.onWindow = true;
    // The same tile is pressed twice and only the answer of TakesPress() differs, so the window
    // flag alone decides whether the board hears of it.
    _game->OnGameScreenPressed(PressOn(*tile));
    EXPECT_EQ(Board().SelectedTile(), nullptr);
    _characters.onWindow = false;
    _game->OnGameScreenPressed(PressOn(*tile));
    EXPECT_EQ(Board().SelectedTile(), tile);
    // Still the one rush from the intro: later presses no longer hurry anything.
    EXPECT_EQ(_characters.rushes, 1);

    // A press that ends a drag is not a pick.
    _game->OnGameScreenDragBegin({});
    _game->OnGameScreenPressed(PressOn(*tile));
    // The tile was already selected before the drag, so this shows that the press during it left
    // the selection alone.
    EXPECT_EQ(Board().SelectedTile(), tile);
    _game->OnGameScreenDragEnd({});

    _screens->TryGoBack();
    StepSeconds(0.5f);
    EXPECT_EQ(_screens->GetScreen(UIScreenId::Pause)->State(), TransitionState::ShowFinish);
}

TEST_F(GameScreenFixture, AHintCountsOncePerDistinctPair)
{
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(EndIntro());
    GameController& controller = Controller();
    const std::int32_t before = controller.HintsUsed();

    _game->OnHintButtonPressed();
    // The second press names the same pair as the first and is not counted again.
    _game->OnHintButtonPressed();
    EXPECT_EQ(controller.HintsUsed(), before + 1);
    EXPECT_NE(Board().FirstHintedTile(), nullptr);

    // Following the hint changes the pair the next press names.
    Tile* first = nullptr;
    Tile* second = nullptr;
    ASSERT_TRUE(controller.TryGetHintTiles(first, second));
    controller.SwapTiles(first, second, true);
    // The tiles must have finished moving before the next hint is asked for.
    ASSERT_NO_FATAL_FAILURE(Settle());
    // A solved board has no pair to name, so the count could not rise a second time.
    ASSERT_FALSE(controller.IsSolved()) << "the level needs more than one swap for this test";
    _game->OnHintButtonPressed();
    EXPECT_EQ(controller.HintsUsed(), before + 2);
}

// The keyboard on the board: the focus starts on the tile cursor, keys go through the focus as
// the platform's would.
class GameScreenKeys : public GameScreenFixture {
public:
    void SetUp() override
    {
        GameScreenFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Play());
        ASSERT_NO_FATAL_FAILURE(EndIntro());
        Focus().SetVisible(true);
        // With the focus visible and refreshed, it must have landed on the board's cursor; the key
        // tests below start from there.
        Focus().Refresh();
        ASSERT_EQ(Focus().Current(), Cursor()) << "the board is the game screen's first stop";
    }
    KeyboardFocus& Focus() { return _scene->Service<KeyboardFocus>(); }
    BoardKeyboardCursor* Cursor() { return _game->KeyboardCursor(); }
    HexCoordinates CellOf(const GameTile* tile)
    {
        // Tiles change cells when swapped, so the cell is looked up afresh by searching the map
        // for the tile. If it is not found, the failure is recorded and the origin is returned to
        // keep the test running.
        for (const auto& [cell, standing] : Board().GameTileMap()) {
            if (standing == tile) {
                return cell;
            }
        }
        ADD_FAILURE() << "the cursor is off the board";
        return {};
    }
    void Key(engine::Key key)
    {
        // The key passes through the focus, not straight to the cursor, so it ends up wherever the
        // focus currently is. The frame after it lets the change take effect.
        Focus().HandleKey(key);
        Step();
    }
    // Walks the cursor to the tile by the arrow nearest its way on screen.
    void WalkTo(const GameTile* target)
    {
        for (int i = 0; i < 60 && Cursor()->Tile() != target; ++i) {
            // The longer side of the screen offset picks the arrow. For (30, -80) the vertical
            // part is larger and negative, so Down is pressed. The limit of 60 keys ends a walk
            // that goes round in circles.
            const glm::vec2 way = ScreenPoint(*target) - ScreenPoint(*Cursor()->Tile());
            Key(std::abs(way.x) > std::abs(way.y) ? (way.x > 0 ? engine::Key::Right : engine::Key::Left)
                                                   : (way.y > 0 ? engine::Key::Up : engine::Key::Down));
        }
        ASSERT_EQ(Cursor()->Tile(), target) << "every tile is reachable by the arrows";
    }
    // Walks the cursor in a spiral of arrows until it stands on a tile the player may pick.
    bool WalkToSelectable(const GameTile* besides = nullptr)
    {
        const engine::Key turns[] = {engine::Key::Right, engine::Key::Down, engine::Key::Left, engine::Key::Up};
        for (int leg = 0; leg < 16; ++leg) {
            // The legs have lengths 1, 1, 2, 2, 3, 3 and so on up to 8, which makes at most 72
            // keys. The tile is tested before each key, so a cursor that already stands well does
            // not move.
            for (int step = 0; step <= leg / 2; ++step) {
                const GameTile* tile = Cursor()->Tile();
                // The tile in besides is passed over, so a second pick does not land on the first
                // one again.
                if (tile->GetTile()->IsSelectable() && tile != besides) {
                    return true;
                }
                Key(turns[leg % 4]);
            }
        }
        return false;
    }
};

TEST_F(GameScreenKeys, ArrowsStepToTheNeighbourLyingThatWayOnScreen)
{
    struct Case {
        engine::Key key;
        glm::vec2 way;
    };
    // Screen offsets have y growing upwards, so Up goes with (0, 1).
    const Case cases[] = {{engine::Key::Right, {1, 0}}, {engine::Key::Left, {-1, 0}}, {engine::Key::Up, {0, 1}}, {engine::Key::Down, {0, -1}}};
    // From a tile with neighbours all round.
    GameTile* inner = nullptr;
    for (const auto& [cell, tile] : Board().GameTileMap()) {
        int around = 0;
        for (const auto& [other, standing] : Board().GameTileMap()) {
            // A neighbour counts only if a tile stands on that cell and it has a puzzle tile
            // behind it.
            around += HexCoordinates::Distance(cell, other) == 1 && standing && standing->GetTile() ? 1 : 0;
        }
        // Keeps the first tile with six such neighbours; once one is found, later ones do not
        // replace it.
        inner = !inner && around == 6 && tile && tile->GetTile() ? tile : inner;
    }
    ASSERT_NE(inner, nullptr) << "the level needs a tile with six neighbours for this test";
    ASSERT_NO_FATAL_FAILURE(WalkTo(inner));
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "way " << c.way.x << "," << c.way.y);
        const GameTile* from = Cursor()->Tile();
        const HexCoordinates start = CellOf(from);
        Key(c.key);
        const GameTile* to = Cursor()->Tile();
        ASSERT_NE(to, from) << "the island's middle has tiles on every side";
        EXPECT_EQ(HexCoordinates::Distance(start, CellOf(to)), 1);
        const glm::vec2 offset = ScreenPoint(*to) - ScreenPoint(*from);
        // The dot product of two unit vectors is the cosine of the angle between them, and 0.5
        // belongs to sixty degrees. A neighbour thirty degrees off the arrow gives about 0.87 and
        // passes; one at a right angle gives 0.
        EXPECT_GT(glm::dot(glm::normalize(offset), c.way), 0.5f) << "within sixty degrees of the arrow";
        EXPECT_EQ(Focus().Current(), Cursor()) << "arrows stay on the board";
        // And back by the opposite arrow.
        const engine::Key back = c.key == engine::Key::Right ? engine::Key::Left
                                 : c.key == engine::Key::Left ? engine::Key::Right
                                 : c.key == engine::Key::Up   ? engine::Key::Down
                                                              : engine::Key::Up;
        // Returning also puts the cursor back on the inner tile, so each arrow is tried from a
        // place with neighbours all round.
        Key(back);
        EXPECT_EQ(CellOf(Cursor()->Tile()), start);
    }
}

TEST_F(GameScreenKeys, EnterPicksAndSwapsAsTwoPressesWould)
{
    // The two events record what the board made of each key: the tile with its verdict, and the
    // pair that was swapped.
    std::vector<std::pair<GameTile*, bool>> presses;
    const auto onPress = Board().TilePressed.Subscribe([&](GameTile* tile, bool accepted) { presses.emplace_back(tile, accepted); });
    std::vector<std::pair<GameTile*, GameTile*>> swaps;
    const auto onSwap = Board().TilesSwapping.Subscribe([&](GameTile* a, GameTile* b) { swaps.emplace_back(a, b); });

    ASSERT_TRUE(WalkToSelectable());
    GameTile* first = Cursor()->Tile();
    Key(engine::Key::Enter);
    EXPECT_EQ(Board().SelectedTile(), first);
    ASSERT_TRUE(WalkToSelectable(first));
    GameTile* second = Cursor()->Tile();
    // Noted before the swap, because afterwards the second tile stands elsewhere and the first has
    // taken this cell.
    const HexCoordinates secondCell = CellOf(second);
    // The second pick uses Space where the first used Enter, so both keys are covered.
    Key(engine::Key::Space);
    ASSERT_EQ(swaps.size(), 1u);
    // The order in which the event names the two tiles does not matter, so either is accepted.
    EXPECT_TRUE((swaps[0] == std::pair{first, second}) || (swaps[0] == std::pair{second, first}));
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_TRUE(presses[0].second && presses[1].second);
    ASSERT_NO_FATAL_FAILURE(Settle());
    EXPECT_EQ(CellOf(Cursor()->Tile()), secondCell) << "the cursor keeps its cell through the swap";

    // A locked or end tile refuses the key as it refuses a tap.
    if (GameTile* fixed = FindTile([](const Tile& t) { return !t.IsSelectable(); })) {
        ASSERT_NO_FATAL_FAILURE(WalkTo(fixed));
        Key(engine::Key::Enter);
        // The refused key is still reported, with false as its verdict. Nothing was selected after
        // the swap, and the refusal leaves it that way.
        EXPECT_EQ(presses.back(), (std::pair{fixed, false}));
        EXPECT_EQ(Board().SelectedTile(), nullptr);
    }
}

TEST_F(GameScreenKeys, TabLeavesTheBoardAndPAndHWorkFromAnywhere)
{
    Key(engine::Key::Tab);
    EXPECT_NE(Focus().Current(), Cursor());
    // The cast also fails on a null focus, so this proves that Tab arrived at a button and did not
    // just drop the focus.
    EXPECT_NE(dynamic_cast<UIButton*>(Focus().Current()), nullptr);

    Key(engine::Key::P);
    StepSeconds(0.5f);
    UIScreen& pause = *_screens->GetScreen(UIScreenId::Pause);
    EXPECT_EQ(pause.State(), TransitionState::ShowFinish) << "P pauses";
    // The same key is pressed under the popup and again after it is gone; only the second press
    // may mark a tile.
    Key(engine::Key::H);
    EXPECT_EQ(Board().FirstHintedTile(), nullptr) << "no hint under the pause";

    _screens->Hide(UIScreenId::Pause);
    StepSeconds(0.5f);
    Key(engine::Key::H);
    EXPECT_NE(Board().FirstHintedTile(), nullptr) << "H asks for a hint";
}

// The eye hides the clutter for this level only; the hide waits for the board to be back in
// its pools.
TEST_F(GameScreenFixture, LeavingWithTheClutterHiddenRestoresItOnceTheBoardIsDown)
{
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(EndIntro());
    engine::Camera& camera = Stage().Camera();
    // Both layer bits are compared, since a mask that kept only one of them would still be
    // nonzero.
    ASSERT_EQ(camera.cullingMask & ClutterLayers, ClutterLayers);
    // The presses here and below hide the clutter, bring it back and hide it again, so the level
    // is left with it hidden.
    _game->OnEyeButtonPressed(true);
    EXPECT_EQ(camera.cullingMask & ClutterLayers, 0u);
    _game->OnEyeButtonPressed(true);
    EXPECT_EQ(camera.cullingMask & ClutterLayers, ClutterLayers);
    _game->OnEyeButtonPressed(true);

    _screens->Transition(UIScreenId::Game, UIScreenId::LevelSelect);
    bool heldWhileTearingDown = false;
    for (int i = 0; i < 1200 && _game->State() != TransitionState::HideFinish; ++i) {
        Step();
        if (Board().IsTearingDown()) {
            // Remembers whether the screen was seen still hiding during the teardown. The flag
            // must be kept across frames, because the teardown is over when the loop ends.
            heldWhileTearingDown = heldWhileTearingDown || _game->State() == TransitionState::HideStart;
            // Checked in each frame of the teardown: clutter that came back early would be seen
            // while the board is still being cleared.
            EXPECT_EQ(camera.cullingMask & ClutterLayers, 0u);
        }
    }
    ASSERT_EQ(_game->State(), TransitionState::HideFinish);
    EXPECT_TRUE(heldWhileTearingDown);
    EXPECT_FALSE(Board().IsTearingDown());
    // Each object the board created is back in a pool, so nothing of this level is left standing.
    EXPECT_EQ(Board().PooledObjectCount(), Board().CreatedObjectCount());
    EXPECT_EQ(camera.cullingMask & ClutterLayers, ClutterLayers);
}

// The hubs and the next board are framed from the camera at rest, whatever moved it during the
// level: the intro left halfway, or the victory's circling.
TEST_F(GameScreenFixture, LeavingPutsTheCameraBackAtRest)
{
    struct Case {
        const char* name;
        bool endIntro;
        glm::vec3 position;
        glm::vec3 euler;
    };
    // The order of the cases matters. An intro plays on the first new game and not on the second,
    // so the mid-intro case has to come first. Its position and angles are not used.
    for (const Case c : {Case{"mid-intro", false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
                         Case{"circled by the victory", true, {0.0f, 2.0f, 0.0f}, {43.0f, 137.0f, 0.0f}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Play());
        if (c.endIntro) {
            ASSERT_NO_FATAL_FAILURE(EndIntro());
            // Places the holder by hand where the circling might have left it, which saves solving
            // the board.
            Stage().cameraHolder->SetLocalPosition(c.position);
            Stage().cameraHolder->SetLocalEulerAngles(c.euler);
        } else {
            // Far enough into the intro to be in the middle of it; the next line makes sure that
            // it has not ended.
            StepSeconds(0.6f);
            ASSERT_TRUE(_game->IsPlayingIntroSequence());
        }
        ASSERT_NO_FATAL_FAILURE(Leave());
        const glm::vec3 position = Stage().cameraHolder->LocalPosition();
        const glm::vec3 euler = Stage().cameraHolder->LocalEulerAngles();
        EXPECT_NEAR(glm::length(position), 0.0f, 1e-4f);
        // At rest the position is zero but the pitch is not, so the holder must return to its own
        // resting angle and not simply to no rotation.
        EXPECT_NEAR(euler.x, GameInterface::CameraRestPitch, 1e-3f);
        EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
        EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    }
}

// In theme "E" the character windows stand in the clutter and go and come with it.
TEST_F(GameScreenFixture, TheEyeTakesTheWindowsAlongOnlyInThemeE)
{
    auto& themes = _scene->CreateNode("Themes").Add<ThemeManager>(ThemeManagerSettings{}, nullptr, nullptr, nullptr);
    struct Case {
        const char* theme;
        bool goodShown;
        bool expectGood;
        bool expectBad;
    };
    // In theme E both windows end up opposite to how Tuko's window began. In theme B each keeps
    // the state it was given: Tuko's as set by the row, the other one hidden.
    const Case cases[] = {
        {"E", true, false, false},
        {"E", false, true, true},
        {"B", true, true, false},
        {"B", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.theme) + (c.goodShown ? " with Tuko's window up" : " with Tuko's window down"));
        themes.SetActiveTheme(_library->Theme(c.theme));
        // The states are set instantly before the press, so no row inherits a window from the row
        // before it.
        _characters.bad->HideInstant();
        if (c.goodShown) {
            _characters.good->ShowInstant();
        } else {
            _characters.good->HideInstant();
        }
        _game->OnEyeButtonPressed(true);
        // The windows move over time, so their final state can be read only after a pause.
        StepSeconds(0.5f);
        EXPECT_EQ(_characters.good->State() == TransitionState::ShowFinish, c.expectGood);
        EXPECT_EQ(_characters.bad->State() == TransitionState::ShowFinish, c.expectBad);
    }
}

TEST_F(GameScreenFixture, ASolvedBoardHandsOverToVictory)
{
    ASSERT_NO_FATAL_FAILURE(Play());
    ASSERT_NO_FATAL_FAILURE(EndIntro());
    GameController& controller = Controller();
    // Following the hints solves the board. The limit of 100 swaps ends the loop if the hints
    // never get there, and the assertion after it then reports that.
    for (int swaps = 0; swaps < 100 && !controller.IsSolved(); ++swaps) {
        Tile* first = nullptr;
        Tile* second = nullptr;
        ASSERT_TRUE(controller.TryGetHintTiles(first, second));
        controller.SwapTiles(first, second, true);
        ASSERT_NO_FATAL_FAILURE(Settle());
    }
    ASSERT_TRUE(controller.IsSolved());
    // Leaves time for the outro and for the victory popup to come up fully.
    StepSeconds(3.0f);
    EXPECT_EQ(_screens->GetScreen(UIScreenId::Victory)->State(), TransitionState::ShowFinish);
    EXPECT_EQ(_characters.outros, 1);
    EXPECT_EQ(_game->_hintButton->State(), TransitionState::HideFinish);
    EXPECT_EQ(_game->_eyeButton->State(), TransitionState::HideFinish);

    // A hint on a solved board names nothing and counts nothing.
    const std::int32_t hints = controller.HintsUsed();
    _game->OnHintButtonPressed();
    EXPECT_EQ(controller.HintsUsed(), hints);
}

// The screen as the game builds it: the label names the world and the level by their places
// in play order, and as many marks light as the rating plus one.
using BuiltGameScreen = test::BoardFixture;

TEST_F(BuiltGameScreen, TheLevelLabelAndItsDifficultyMarks)
{
    // The alias brings no SetUp() of its own, so the test resets the settings itself at both ends.
    GameConfig::UseInMemory();
    ASSERT_NO_FATAL_FAILURE(MakeStage("B"));
    const auto worlds = MakeWorldCatalogue(test::Catalogue());
    auto& progress = _scene->CreateNode("Levels").AddWith<LevelManager>([](LevelManager&) {}, *worlds);
    engine::Node& root = _scene->CreateNode("Screens");
    ScreenKit kit(*_scene, nullptr);
    GameScreen& game = BuildGameScreen(kit, root, {&Stage().Camera(), Stage().cameraHolder, &Stage().Fit(), nullptr});
    Step();

    struct Case {
        std::size_t world, level;
        const char* label;
    };
    // World and level are indices from zero, while the label counts from one: world 4 and level 11
    // read "5-12".
    for (const Case c : {Case{0, 2, "1-3"}, Case{0, 0, "1-1"}, Case{4, 11, "5-12"}, Case{2, 6, "3-7"}}) {
        const LevelData& level = worlds->Worlds()[c.world]->Levels[c.level];
        SCOPED_TRACE("level " + std::to_string(level.Id()));
        // ShowLevelLabel() takes no level, so the one to name is set here first.
        progress.SetLastPlayedLevelData(&level);
        game.ShowLevelLabel();
        EXPECT_EQ(game.levelLabel->GetNode().Get<engine::Label>()->Text(), c.label);
        int lit = 0;
        for (const engine::Image* mark : game.indicatorRenderers) {
            lit += mark->Enabled() ? 1 : 0;
        }
        // At least one mark and at most six are lit: rating 0 lights one, rating 2 lights three,
        // and from rating 5 on it stays at six.
        EXPECT_EQ(lit, std::clamp(level.difficultyRating + 1, 1, 6));
    }
    GameConfig::UseInMemory();
}

}  // namespace
}  // namespace tuko
