// The tutorial over a real tutorial board, driven only by presses through the pointer
// dispatcher, as a player's fingers would.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../board/BoardFixture.h"
#include "ScreensFixture.h"
#include "board/BoardKeyboardCursor.h"
#include "board/GameInterface.h"
#include "board/GameTile.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/RenderSettings.h"
#include "foundation/GameConfig.h"
#include "puzzle/GameController.h"
#include "puzzle/Tile.h"
#include "screens/ScreenKit.h"
#include "screens/TutorialScreen.h"
#include "screens/TutorialScreenBuilder.h"
#include "screens/TutorialTexts.h"
#include "screens/VictoryScreen.h"
#include "services/LanguageManager.h"
#include "ui/FadeGroupTransitionable.h"
#include "ui/KeyboardFocus.h"
#include "ui/UIButton.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using SID = UIScreenId;

// The tutorial on its board between the story it comes from and the victory popup it ends in.
class TutorialFixture : public test::BoardFixture {
public:
    // Leaves each test at step 0 of the lesson with the tutorial fully shown. The order matters:
    // config and language come before the screens, the stage before the builder that is handed its
    // camera holder, and the board is prepared while the story is still showing, so the transition
    // leads to a board that already has its level.
    void SetUp() override
    {
        // Chosen before anything that could read a preference is built, so a completed tutorial
        // stored by one test is not seen by the next.
        GameConfig::UseInMemory();
        BoardFixture::SetUp();
        // With this size the point {270, 480} that the tests tap is the exact middle of the
        // screen.
        _scene->Service<engine::RenderSettings>().screenSize = {540, 960};
        _scene->CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        // An ASSERT that fails inside a helper only returns from that helper. The wrapper makes
        // SetUp stop too, instead of going on without a stage.
        ASSERT_NO_FATAL_FAILURE(MakeStage("B"));
        _parts = std::make_unique<test::ScreenParts>(*_scene);
        _kit = std::make_unique<ScreenKit>(*_scene, &_platform);
        engine::Node& root = _scene->CreateNode("Screens");
        _parts->MakeScreen("Controls", root, SID::Controls);
        _parts->MakeScreen("Story", root, SID::Story);
        _parts->MakeScreen("LevelSelect", root, SID::LevelSelect);
        VictoryScreen::Create(*_kit, root);
        tutorial = &BuildTutorialScreen(*_kit, root, {Stage().cameraHolder, nullptr, nullptr});
        manager = &root.Add<UIScreenManager>();
        manager->platform = &_platform;
        // Logs the board's verdict on each pressed tile: true for taken, false for refused. The
        // log starts here and is not cleared, so a test can ask about the lesson as a whole.
        _pressed = Board().TilePressed.Subscribe([this](GameTile* tile, bool accepted) { presses.push_back({tile, accepted}); });
        Step();
        manager->Show(SID::Story);
        StepSeconds(0.5f);
        ASSERT_NO_FATAL_FAILURE(Prepare(test::Catalogue().tutorialLevel->GetParameters()));
        manager->Transition(SID::Story, SID::Tutorial);
        // Bounded, so a transition that gets stuck fails the assertion below instead of hanging
        // the run. Sixty steps count as one second here, as in WaitForTaps, which makes 600 steps
        // ten seconds.
        for (int i = 0; i < 600 && tutorial->State() != TransitionState::ShowFinish; ++i) {
            Step();
        }
        ASSERT_EQ(tutorial->State(), TransitionState::ShowFinish);
    }
    void TearDown() override
    {
        // The callback captures this fixture, so the subscription ends before the base class takes
        // the board down.
        _pressed = {};
        BoardFixture::TearDown();
        // Starts a fresh store again, because a lesson played to its end has stored
        // HasCompletedTutorial.
        GameConfig::UseInMemory();
    }

    // A press and a release of the same pointer at the same point, followed by one frame so that
    // what the tap started has run once when the caller looks. Longer reactions such as a text
    // change need StepSeconds afterwards.
    void Tap(glm::vec2 at)
    {
        auto& dispatcher = _scene->Service<engine::PointerDispatcher>();
        dispatcher.Process({engine::PointerAction::Press, 0, at, {0, 0}});
        dispatcher.Process({engine::PointerAction::Release, 0, at, {0, 0}});
        Step();
    }
    void TapTile(const GameTile* tile)
    {
        // On a null tile this returns from the helper with the test marked as failed and no tap
        // sent; the caller's next lines still run.
        ASSERT_NE(tile, nullptr);
        Tap(ScreenPoint(*tile));
    }
    // Steps until the lesson asks for a tap (or gives up after its time).
    std::vector<glm::vec2> WaitForTaps(float seconds = 12.0f)
    {
        // The default of 12 seconds gives at most 720 steps. The suggestion is read before
        // stepping, so a lesson that is already waiting costs no frame. An empty result means that
        // the time ran out.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (auto taps = tutorial->SuggestedTaps(); !taps.empty()) {
                return taps;
            }
            Step();
        }
        return {};
    }
    // Plays the lesson as the campaign driver does, tapping what it points at, until the given
    // step waits for its input.
    void PlayTo(std::int32_t step)
    {
        for (;;) {
            // Waiting comes before looking at the step number, so the loop ends when the wanted
            // step is ready for input and not merely entered.
            const std::vector<glm::vec2> taps = WaitForTaps();
            // Tested before the check for empty taps because step 10 suggests none: PlayTo(10)
            // waits out the full 12 seconds, gets an empty list and still ends well here.
            if (tutorial->Step() >= step) {
                break;
            }
            ASSERT_FALSE(taps.empty()) << "the lesson asked for nothing at step " << tutorial->Step();
            // One tap per round, even where two are suggested. After the first tile of a pair is
            // taken, the next round asks again and gets the lesson's updated suggestion.
            Tap(taps.front());
        }
        // The loop also breaks when the lesson has run past the wanted step; this equality turns
        // such a skip into a failure.
        ASSERT_EQ(tutorial->Step(), step);
    }
    // Asks the controller anew on each call and looks the tile up by its present cell, so the
    // answer can change after a swap. Tests that need the same tile later keep the pointer. Null
    // when there is no hint or no tile on that cell.
    GameTile* Hinted(bool first) const
    {
        Tile* a = nullptr;
        Tile* b = nullptr;
        GameTile* tile = nullptr;
        if (!Controller().TryGetHintTiles(a, b) || !Board().TryGetTile((first ? a : b)->Coordinates, tile)) {
            return nullptr;
        }
        return tile;
    }
    // A selectable tile that is neither of the hint pair.
    GameTile* Bystander() const
    {
        // Returns the first match in the map's own order, which is enough because the tests need
        // just some other tile. If nothing matches, the null result makes TapTile fail.
        for (const auto& [cell, tile] : Board().GameTileMap()) {
            if (tile->GetTile()->IsSelectable() && tile != Hinted(true) && tile != Hinted(false)) {
                return tile;
            }
        }
        return nullptr;
    }
    std::string Text() const { return tutorial->_panel.Text(); }
    // Reads the same holder node that SetUp gave to the tutorial builder, so the value follows the
    // lesson's own camera movement.
    float CameraHeight() const { return Stage().cameraHolder->LocalPosition().y; }
    bool Refused(const GameTile* tile) const
    {
        // Searches the whole log, so it says that the tile was refused at least once since SetUp,
        // not that its latest press was.
        return std::any_of(presses.begin(), presses.end(), [tile](const auto& p) { return p.first == tile && !p.second; });
    }

    TutorialScreen* tutorial = nullptr;
    UIScreenManager* manager = nullptr;
    std::vector<std::pair<GameTile*, bool>> presses;

private:
    // The kit is built with a pointer to the platform. Members are destroyed in reverse order of
    // declaration, so the platform, declared first, outlives the kit.
    engine::HeadlessPlatform _platform;
    std::unique_ptr<test::ScreenParts> _parts;
    std::unique_ptr<ScreenKit> _kit;
    engine::Subscription _pressed;
};

TEST(TutorialTexts, EveryTextHasItsWordsAndOnlyThePromptingOnesEndInATap)
{
    engine::FrameLoop loop(1);
    engine::Scene scene(loop);
    scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
    const std::string prompt = "\n\n<align=right>Next <sprite=0></align>";
    for (std::int32_t i = 0; i < TutorialTextCount; ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        const std::string text = TutorialText(i);
        // A text id without words is shown between exclamation marks, as in "!!! Back !!!", so
        // finding them here would mean that an index maps to an untranslated text.
        EXPECT_EQ(text.find("!!!"), std::string::npos) << text;
        // Text i belongs to step i + 1: the step tests see text 0 at step 1 and text 8 at step 9.
        // The texts without the prompt ask for a particular tile or button, so a "Next" would
        // mislead the player there.
        const bool waitsForAnyPress = i == 0 || i == 1 || i == 4 || i == 5 || i == 8;
        EXPECT_EQ(text.ends_with(prompt), waitsForAnyPress) << text;
    }
    EXPECT_EQ(TutorialText(6), "Whenever you need help you can press this <color=#ffff00>Hint button</color>.\n"
                               "<color=#ffff00>Press it</color> so you can see how it works!");
    // Indices just outside the table, one below and one above, give an empty text instead of an
    // error.
    EXPECT_EQ(TutorialText(-1), "");
    EXPECT_EQ(TutorialText(TutorialTextCount), "");
}

// What must hold at each step of the lesson, each played from the start with real taps.
struct StepCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // These functions are not members of the fixture, which is why the helpers they use are public
    // there.
    std::function<void(TutorialFixture&)> run;
};

// Deriving from the fixture gives each case its own SetUp and therefore a fresh lesson. No case
// depends on what another one played.
class TutorialSteps : public TutorialFixture, public ::testing::WithParamInterface<StepCase> {};

// An ASSERT in a case returns from its function only, which is enough because nothing follows the
// call.
TEST_P(TutorialSteps, Hold) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(
    Tutorial, TutorialSteps,
    ::testing::Values(
        StepCase{"TheFirstTextWaitsForTheDelayAndTheCameraAndAnEarlyPressDoesNothing",
                 [](TutorialFixture& t) {
                     t.StepSeconds(0.5f);
                     // Comes before the first text is up. The step is still 1 at the end of this
                     // case, so the press was dropped and not saved up to turn the first text.
                     t.Tap({270, 480});
                     EXPECT_EQ(t.tutorial->Step(), 0);
                     EXPECT_TRUE(t.tutorial->_panel.IsHidden());
                     EXPECT_TRUE(t.tutorial->SuggestedTaps().empty());
                     t.StepSeconds(1.0f);  // 1.5 s in: the camera is still rising
                     EXPECT_EQ(t.tutorial->Step(), 0);
                     EXPECT_GT(t.CameraHeight(), 0.0f);
                     EXPECT_LT(t.CameraHeight(), 3.0f);
                     // About three seconds in, the delay and the rise are both over. The camera
                     // stands at 3 and the lesson has gone from step 0 to step 1 with no tap
                     // accepted.
                     t.StepSeconds(1.5f);
                     EXPECT_FLOAT_EQ(t.CameraHeight(), 3.0f);
                     EXPECT_EQ(t.tutorial->Step(), 1);
                     EXPECT_EQ(t.Text(), TutorialText(0));
                     EXPECT_EQ(t.tutorial->_panel.Fade()->State(), TransitionState::ShowFinish);
                 }},
        StepCase{"TheEndsOfTheFirstWaterwayArePointedAtAfterTheFirstTap",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(2));
                     const HexPathConstraint& waterway = t.Controller().PathConstraints().front();
                     // Start first, goal second: vectors compare element by element, so the lesson
                     // must list its highlighted tiles in this order too.
                     std::vector<GameTile*> ends{t.TileAt(waterway.Start), t.TileAt(waterway.Goal)};
                     EXPECT_EQ(t.tutorial->HighlightedTiles(), ends);
                     EXPECT_TRUE(ends[0]->IsHighlightPulsing());
                     EXPECT_TRUE(t.tutorial->_arrow->IsOn());
                     EXPECT_TRUE(t.tutorial->_arrowFlipped->IsOn());
                     EXPECT_EQ(t.Text(), TutorialText(1));
                 }},
        StepCase{"AtStep3OnlyTheFirstHintTileIsTakenTheOthersShakeAndTheTextStays",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(3));
                     GameTile* first = t.Hinted(true);
                     EXPECT_EQ(t.tutorial->HighlightedTiles(), std::vector<GameTile*>{first});
                     // The second tile of the hint pair is tried as well, because it is a sensible
                     // choice on this board and yet too early at this step.
                     for (GameTile* other : {t.Hinted(false), t.Bystander()}) {
                         t.TapTile(other);
                         // Gives a wrongly accepted press time to show itself as a new step or
                         // text before the checks.
                         t.StepSeconds(1.0f);
                         EXPECT_TRUE(t.Refused(other));
                         EXPECT_EQ(t.Board().SelectedTile(), nullptr);
                         EXPECT_EQ(t.tutorial->Step(), 3);
                         EXPECT_EQ(t.Text(), TutorialText(2));
                     }
                     t.TapTile(first);
                     // The selection is already there after the single frame inside Tap, while the
                     // next step and its text are given another second and a half.
                     EXPECT_EQ(t.Board().SelectedTile(), first);
                     t.StepSeconds(1.5f);
                     EXPECT_EQ(t.tutorial->Step(), 4);
                     EXPECT_EQ(t.Text(), TutorialText(3));
                     EXPECT_EQ(t.tutorial->HighlightedTiles(), std::vector<GameTile*>{t.Hinted(false)});
                 }},
        StepCase{"AtStep4TheSelectedTileIsRefusedAndTheSecondSwapsThePair",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(4));
                     // PlayTo reached step 4 by tapping the first hint tile, so that tile is still
                     // the board's selection.
                     GameTile* first = t.Board().SelectedTile();
                     ASSERT_NE(first, nullptr);
                     GameTile* second = t.Hinted(false);
                     // The swap is checked on the puzzle's model: after it, this Tile must carry
                     // the cell that the other one had.
                     Tile* firstModel = first->GetTile();
                     t.TapTile(first);
                     t.StepSeconds(1.0f);
                     EXPECT_TRUE(t.Refused(first));
                     EXPECT_EQ(t.Board().SelectedTile(), first) << "still picked";
                     EXPECT_EQ(t.tutorial->Step(), 4);
                     // Copied before the tap, because the second tile's own coordinates change
                     // with the swap and would no longer name the old cell.
                     const HexCoordinates secondCell = second->GetTile()->Coordinates;
                     t.TapTile(second);
                     t.StepSeconds(2.0f);
                     EXPECT_EQ(firstModel->Coordinates, secondCell) << "the pair swapped";
                     EXPECT_EQ(t.tutorial->Step(), 5);
                     EXPECT_EQ(t.Text(), TutorialText(4));
                     EXPECT_TRUE(t.tutorial->HighlightedTiles().empty());
                 }},
        StepCase{"AtStep7TilesOnlyShakeAndTheHintButtonShowsTheHintAndTheNextText",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(7));
                     // No tile is a target at this step, so even the first hint tile, which step 3
                     // accepted, is refused below.
                     EXPECT_EQ(t.tutorial->TargetCoordinates(), std::vector<HexCoordinates>{});
                     GameTile* first = t.Hinted(true);
                     t.TapTile(first);
                     t.StepSeconds(1.0f);
                     EXPECT_TRUE(t.Refused(first));
                     EXPECT_EQ(t.Board().SelectedTile(), nullptr);
                     EXPECT_EQ(t.tutorial->Step(), 7);
                     // The single suggestion is the hint button's point on the screen, not a
                     // tile's, so tapping it goes through the same dispatcher as a player's press.
                     const std::vector<glm::vec2> button = t.tutorial->SuggestedTaps();
                     ASSERT_EQ(button.size(), 1u);
                     t.Tap(button.front());
                     EXPECT_EQ(t.Board().FirstHintedTile(), first);
                     t.StepSeconds(1.5f);
                     EXPECT_EQ(t.tutorial->Step(), 8);
                     EXPECT_EQ(t.Text(), TutorialText(7));
                     EXPECT_FALSE(t.tutorial->_arrowFlipped->IsOn());
                     // First tile, then second: the targets at step 8 are compared in the order in
                     // which the hint gives them.
                     const std::vector<HexCoordinates> pair{first->GetTile()->Coordinates, t.Hinted(false)->GetTile()->Coordinates};
                     EXPECT_EQ(t.tutorial->TargetCoordinates(), pair);
                 }},
        StepCase{"AtStep8OnlyTheHintedPairIsTakenAndItsSwapSolvesTheBoard",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(8));
                     GameTile* other = t.Bystander();
                     t.TapTile(other);
                     t.StepSeconds(1.0f);
                     EXPECT_TRUE(t.Refused(other));
                     // A refused bystander selects nothing, so both tiles of the pair are still
                     // asked for.
                     EXPECT_EQ(t.tutorial->SuggestedTaps().size(), 2u);
                     t.TapTile(t.Hinted(true));
                     t.TapTile(t.Hinted(false));
                     // The puzzle counts as solved one frame after the second tap, long before
                     // step 9 arrives. The six seconds below are for what the board still has to
                     // play out.
                     EXPECT_TRUE(t.Controller().IsSolved());
                     EXPECT_TRUE(t.tutorial->SuggestedTaps().empty()) << "nothing to tap while the board finishes";
                     t.StepSeconds(6.0f);
                     EXPECT_EQ(t.tutorial->Step(), 9);
                     EXPECT_EQ(t.Text(), TutorialText(8));
                 }},
        StepCase{"TheExitWaitsForTheFadeAndTheVictoryForTheCamera",
                 [](TutorialFixture& t) {
                     ASSERT_NO_FATAL_FAILURE(t.PlayTo(9));
                     UIScreen* victory = t.manager->GetScreen(SID::Victory);
                     EXPECT_EQ(t.tutorial->_hintButton->State(), TransitionState::ShowFinish);
                     t.Tap({270, 480});
                     // The exit runs in order. At 0.1 s only the text fades; at about 0.6 s the
                     // hint button leaves and the camera sinks while the victory is still hidden;
                     // at about 1.6 s the camera is down and the victory is coming; a second later
                     // the manager takes input again.
                     t.StepSeconds(0.1f);
                     EXPECT_EQ(t.tutorial->_panel.Fade()->State(), TransitionState::HideStart) << "fading out";
                     // The comparison relies on the order of the states: a screen that is showing
                     // or shown ranks below HideStart. Inserting or moving a state would change
                     // what this and the checks below mean.
                     EXPECT_LT(t.tutorial->_hintButton->State(), TransitionState::HideStart) << "nothing leaves before the fade";
                     EXPECT_FLOAT_EQ(t.CameraHeight(), 3.0f);
                     t.StepSeconds(0.5f);
                     EXPECT_GE(t.tutorial->_hintButton->State(), TransitionState::HideStart);
                     EXPECT_LT(t.CameraHeight(), 3.0f);
                     EXPECT_EQ(victory->State(), TransitionState::HideFinish) << "not while the camera moves";
                     EXPECT_TRUE(t.manager->IsInteractionBlocked());
                     t.StepSeconds(1.0f);
                     EXPECT_FLOAT_EQ(t.CameraHeight(), 0.0f);
                     EXPECT_LT(victory->State(), TransitionState::HideStart);
                     t.StepSeconds(1.0f);
                     EXPECT_FALSE(t.manager->IsInteractionBlocked());
                     // A press that reaches the lesson after its end starts nothing and blocks nothing.
                     t.tutorial->OnGameScreenPressed({});
                     // Called directly, past the dispatcher, so the lesson itself has to ignore
                     // the press. The second that follows would reveal anything it had started.
                     t.StepSeconds(1.0f);
                     EXPECT_EQ(t.tutorial->Step(), 10);
                     EXPECT_FALSE(t.manager->IsInteractionBlocked());
                 }},
        StepCase{"BackNeverLeavesTheLesson",
                 [](TutorialFixture& t) {
                     // The steps must rise, because all of them are visited in one lesson and
                     // PlayTo can only play forward.
                     for (std::int32_t step : {0, 3, 7, 9}) {
                         // SetUp already stands at step 0. PlayTo(0) would wait for the first
                         // suggestion, find the lesson at step 1 by then and fail its final
                         // equality.
                         if (step > 0) {
                             ASSERT_NO_FATAL_FAILURE(t.PlayTo(step));
                         }
                         t.manager->TryGoBack();
                         t.StepSeconds(1.0f);
                         EXPECT_EQ(t.manager->ActiveScreenId(), SID::Tutorial) << "at step " << step;
                         EXPECT_EQ(t.tutorial->State(), TransitionState::ShowFinish) << "at step " << step;
                     }
                 }}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The whole lesson as the campaign driver plays it: every tap it suggests is taken by the step
// (never a refused tile), and it ends on the victory popup, which takes the next tap (the
// lesson, which has no step left, must not) and leads to world selection with the board taken
// down and the lesson marked done.
TEST_F(TutorialFixture, ItsSuggestedTapsCarryAPlayerThroughTheWholeLessonAndItsVictory)
{
    ASSERT_NO_FATAL_FAILURE(PlayTo(10));
    UIScreen* victory = manager->GetScreen(SID::Victory);
    // Waits for the popup to be fully shown and for the manager's block to be lifted, since the
    // tap that follows must count. The limit of 600 steps keeps a stuck popup from hanging the
    // test.
    for (int i = 0; i < 600 && (victory->State() != TransitionState::ShowFinish || manager->IsInteractionBlocked()); ++i) {
        Step();
    }
    ASSERT_EQ(victory->State(), TransitionState::ShowFinish);
    // The log reaches back to SetUp, so a single refused press anywhere in the lesson fails here.
    EXPECT_TRUE(std::none_of(presses.begin(), presses.end(), [](const auto& p) { return !p.second; })) << "a suggested tap was refused";
    EXPECT_TRUE(Controller().IsSolved());
    EXPECT_TRUE(tutorial->HighlightedTiles().empty());
    EXPECT_TRUE(tutorial->SuggestedTaps().empty());
    // The fallback is false, so true can only come from a value stored during the lesson.
    EXPECT_TRUE(GameConfig::GetBool("HasCompletedTutorial", false));

    Tap({270, 480});
    EXPECT_EQ(tutorial->Step(), 10) << "the tap reached the lesson under the popup";
    // The tutorial stays shown underneath the popup and goes only after the tap, so its HideFinish
    // marks the end of the whole way out.
    for (int i = 0; i < 900 && tutorial->State() != TransitionState::HideFinish; ++i) {
        Step();
    }
    EXPECT_EQ(victory->State(), TransitionState::HideFinish);
    EXPECT_EQ(tutorial->State(), TransitionState::HideFinish);
    EXPECT_EQ(Board().GameTileMap().Count(), 0u) << "the board is down";
    StepSeconds(1.0f);
    EXPECT_EQ(manager->ActiveScreenId(), SID::LevelSelect);
    EXPECT_FALSE(manager->IsInteractionBlocked());
}

// The same lesson with the keyboard alone: Tab reaches the board's cursor or the hint button,
// the arrows walk to the tile the lesson points at, Enter does what the tap would.
TEST_F(TutorialFixture, TheKeyboardAloneCarriesAPlayerThroughTheLesson)
{
    KeyboardFocus& focus = _scene->Service<KeyboardFocus>();
    // The keyboard's counterpart of Tap: one key, then one frame, so that the focus or the cursor
    // has moved before it is read again.
    const auto key = [&](engine::Key k) {
        focus.HandleKey(k);
        Step();
    };
    // Presses Tab until the wanted target has the focus, at most 20 times, and returns whether it
    // was reached. No key is sent if the focus is already there.
    const auto tabTo = [&](const FocusTarget* wanted) {
        for (int i = 0; i < 20 && focus.Current() != wanted; ++i) {
            key(engine::Key::Tab);
        }
        return focus.Current() == wanted;
    };
    BoardKeyboardCursor* cursor = tutorial->KeyboardCursor();
    focus.SetVisible(true);
    // Allows up to 40 suggested inputs. If the lesson needs more, the loop simply ends and the
    // check for step 10 after it fails.
    for (int guard = 0; guard < 40; ++guard) {
        const std::vector<glm::vec2> taps = WaitForTaps();
        if (tutorial->Step() >= 10) {
            break;
        }
        ASSERT_FALSE(taps.empty()) << "the lesson asked for nothing at step " << tutorial->Step();
        const glm::vec2 point = taps.front();
        if (tutorial->Step() == 7) {  // the lesson points at the hint button
            ASSERT_TRUE(tabTo(tutorial->_hintButton));
            key(engine::Key::Enter);
            continue;
        }
        // The tile under the suggested tap, if there is one; otherwise any tile will do.
        GameTile* target = nullptr;
        for (const auto& [cell, tile] : Board().GameTileMap()) {
            // Keeps the first tile whose centre is within 30 units of the suggested point; once
            // target is set, the condition is false and it stays. At a text that takes any press
            // the point may match no tile, and target remains null.
            target = !target && glm::distance(ScreenPoint(*tile), point) < 30.0f ? tile : target;
        }
        ASSERT_TRUE(tabTo(cursor)) << "the board is a stop of the focus at step " << tutorial->Step();
        // With no target the walk is skipped and Enter goes to whichever tile the cursor is on.
        for (int i = 0; target && i < 40 && cursor->Tile() != target; ++i) {
            // Measured again after each key, because a move may also shift the cursor along the
            // other axis. The key follows the longer distance: for (40, -90) the vertical part
            // wins and, being negative, gives Down, since y grows upwards here.
            const glm::vec2 way = ScreenPoint(*target) - ScreenPoint(*cursor->Tile());
            key(std::abs(way.x) > std::abs(way.y) ? (way.x > 0 ? engine::Key::Right : engine::Key::Left)
                                                   : (way.y > 0 ? engine::Key::Up : engine::Key::Down));
        }
        ASSERT_TRUE(!target || cursor->Tile() == target);
        key(engine::Key::Enter);
    }
    ASSERT_EQ(tutorial->Step(), 10);
    EXPECT_TRUE(Controller().IsSolved());
    EXPECT_TRUE(std::none_of(presses.begin(), presses.end(), [](const auto& p) { return !p.second; })) << "a key press was refused";
    UIScreen* victory = manager->GetScreen(SID::Victory);
    for (int i = 0; i < 600 && (victory->State() != TransitionState::ShowFinish || manager->IsInteractionBlocked()); ++i) {
        Step();
    }
    // Enter is sent without tabbing first, so the popup has to take it wherever the focus was left
    // by the lesson.
    key(engine::Key::Enter);
    for (int i = 0; i < 900 && tutorial->State() != TransitionState::HideFinish; ++i) {
        Step();
    }
    StepSeconds(1.0f);
    EXPECT_EQ(manager->ActiveScreenId(), SID::LevelSelect) << "Enter on the victory goes on as a tap";
}

}  // namespace
}  // namespace tuko
