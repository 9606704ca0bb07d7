// Tuko and Ruvo on a real board: the mischief timer, Tuko's nudges and reactions, the intro
// smash and its rush, the mischief kinds by theme.
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "ui/UIScreen.h"
#include "ui/UIScreenManager.h"
#include "puzzle/GameController.h"
#include "world/CharacterFixture.h"

namespace tuko::test {
namespace {

// Animator state names as StateLog records them. A mischief state missing from this list would go
// uncounted in the tests that use MischiefCount.
constexpr const char* MischiefStates[] = {"Laugh", "Toss Prop", "Toggle Clutter", "Prop Rain"};

int MischiefCount(const StateLog& log)
{
    int count = 0;
    for (const char* state : MischiefStates) {
        count += log.Count(state);
    }
    return count;
}

using CharacterPlay = CharacterFixture;

TEST_F(CharacterPlay, TheFirstMischiefWaitsFortyFiveToSixtySecondsOfRuvoIdling)
{
    Build();
    ShowRuvoIdle();
    // The log starts once Ruvo idles, so states entered while his window opened are not in the
    // counts.
    StateLog ruvo(Characters().Ruvo());
    StepSeconds(44.5f);
    EXPECT_EQ(MischiefCount(ruvo), 0);
    // Brings the total to 60.5 s. With nothing at 44.5 s and one mischief by now, the first wait
    // lies between 45 and 60 s, give or take half a second.
    StepSeconds(16.0f);
    EXPECT_EQ(MischiefCount(ruvo), 1);
}

// A screen that holds the mischief while it is up, as the screen manager knows it.
class HoldingScreen : public UIScreen {
public:
    explicit HoldingScreen(UIScreenId id) : _id(id) {}
    UIScreenId Id() const override { return _id; }

private:
    UIScreenId _id;
};

// Each case builds a fresh board, holds the timer in its own way for two minutes, then releases it
// and checks that the remaining wait is what it was before.
TEST_F(CharacterPlay, TheTimerStandsStillWhilePausedDuringTheLessonOrWithRuvoHidden)
{
    struct Case {
        const char* name;
        std::function<void(CharacterFixture&, UIScreen&)> hold, release;
        // The cases use a pause screen unless they name another, as the tutorial case does. The
        // Ruvo case ignores the screen and hides the character instead.
        UIScreenId screen = UIScreenId::Pause;
    } cases[] = {
        {"paused", [](CharacterFixture&, UIScreen& pause) { pause.SetState(TransitionState::ShowFinish); },
         [](CharacterFixture&, UIScreen& pause) { pause.SetState(TransitionState::HideFinish); }},
        {"pause closing", [](CharacterFixture&, UIScreen& pause) { pause.SetState(TransitionState::HideStart); },
         [](CharacterFixture&, UIScreen& pause) { pause.SetState(TransitionState::HideFinish); }},
        {"Ruvo hidden", [](CharacterFixture& f, UIScreen&) { f.Characters().Ruvo().HideInstant(); },
         [](CharacterFixture& f, UIScreen&) { f.ShowRuvoIdle(); }},
        {"tutorial", [](CharacterFixture&, UIScreen& tutorial) { tutorial.SetState(TransitionState::ShowFinish); },
         [](CharacterFixture&, UIScreen& tutorial) { tutorial.SetState(TransitionState::HideFinish); }, UIScreenId::Tutorial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        engine::Node& screens = _scene->CreateNode("Screens");
        engine::Node& pauseNode = _scene->CreateNode(ToString(c.screen), &screens);
        pauseNode.Add<engine::Canvas>();
        UIScreen& pause = pauseNode.Add<HoldingScreen>(c.screen);
        // Added after the holding screen is in place under the same node, so that the manager
        // knows that screen when it starts.
        screens.Add<UIScreenManager>();
        Step();
        ShowRuvoIdle();
        // The timer counts down, so this is the wait still left. A value of 50, for example, must
        // still be 50 after the hold.
        const float before = Manager().MischiefTimer();
        c.hold(*this, pause);
        // Twice the longest first wait of 60 s, so a timer that kept running would run out in this
        // time.
        StepSeconds(120.0f);
        EXPECT_FLOAT_EQ(Manager().MischiefTimer(), before);
        {
            // Gone before the characters it listens to are torn down below.
            StateLog ruvo(Characters().Ruvo());
            c.release(*this, pause);
            // With 50 s left, nothing may happen for the first 48.5 s, and exactly one mischief
            // must have come by 51 s.
            StepSeconds(before - 1.5f);
            EXPECT_EQ(MischiefCount(ruvo), 0) << "the held time counted towards the mischief";
            StepSeconds(2.5f);
            EXPECT_EQ(MischiefCount(ruvo), 1);
        }
        // Each round needs a fresh fixture, so it is torn down and set up by hand. The last SetUp
        // leaves one standing for the test framework's own TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterPlay, LaterMischiefsComeFromTheSettingsRangeButNeverWithinTwoSecondsOfIdlingAgain)
{
    struct Case {
        float interval;
        float expectedGap;  // from Ruvo settling into his idle to the next mischief
    } cases[] = {{0.5f, 2.0f}, {5.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Build("B", 101, [&](CharacterManagerSettings& s) {
            // Equal ends turn the random range into one fixed interval. The expected gap is the
            // larger of that and two seconds: 0.5 gives 2, and 5 stays 5.
            s.minAppearInterval = s.maxAppearInterval = c.interval;
            s.tossPropWeight = s.toggleClutterWeight = s.propRainWeight = 0.0f;  // mocks only
        });
        ShowRuvoIdle();
        // Starts the first mischief at once, so the gap can be measured from the idle that follows
        // it.
        Manager().SetEvilMischief();
        {
            // Gone before the characters it listens to are torn down below.
            StateLog ruvo(Characters().Ruvo());
            // Through the laugh and back into the idle.
            for (int i = 0; i < 600 && ruvo.Count("Idle") == 0; ++i) {
                Step();
            }
            ASSERT_EQ(ruvo.Count("Idle"), 1);
            // The idle counts once the blend into it has ended (0.2 s).
            StepSeconds(c.expectedGap - 0.1f);
            EXPECT_EQ(ruvo.Count("Laugh"), 1);
            // For the two-second gap the checks fall 1.9 s and 2.35 s after the idle is entered,
            // on either side of the 2.2 s at which the next laugh is due once the blend is
            // counted.
            StepSeconds(0.45f);
            EXPECT_EQ(ruvo.Count("Laugh"), 2);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterPlay, TukoNudgesAnIdlePlayerEverySixtySecondsOnlyWhileTheMischiefTimerRuns)
{
    Build();
    Manager().PlayContinueSequence();
    ShowRuvoIdle();
    // Hidden, Ruvo makes no mischief, but the timer stays switched on.
    Characters().Ruvo().HideInstant();
    StateLog tuko(Characters().Tuko());
    StepSeconds(58.0f);
    EXPECT_EQ(tuko.Count("Hint"), 0);
    // Now 61 s in, just past the first nudge. The next 60 s bring the total to 121 s, just past
    // the second.
    StepSeconds(3.0f);
    EXPECT_EQ(tuko.Count("Hint"), 1);
    StepSeconds(60.0f);
    EXPECT_EQ(tuko.Count("Hint"), 2);

    // A tile action starts the wait again.
    Manager().OnGameTileDeselected(nullptr);
    StepSeconds(50.0f);
    EXPECT_EQ(tuko.Count("Hint"), 2);

    // The outro switches the timer off: no more nudges.
    ShowRuvoIdle();
    Manager().PlayOutroSequence();
    // More than two full waits of 60 s, so a nudge that outlived the timer would show up in the
    // count.
    StepSeconds(130.0f);
    EXPECT_FALSE(Manager().MischiefTimerEnabled());
    EXPECT_EQ(tuko.Count("Hint"), 2);
}

TEST_F(CharacterPlay, TheTwentiethTapOnTukoSlapsAndStartsTheCountAgain)
{
    Build();
    Manager().PlayContinueSequence();
    StateLog tuko(Characters().Tuko());
    for (int round = 1; round <= 2; ++round) {
        // Nineteen taps must not be enough. In the second round the slap count has to stay at one
        // until the twentieth tap, which shows that the first slap cleared the tap count.
        for (int tap = 1; tap < 20; ++tap) {
            Manager().OnGoodWindowTapped();
        }
        Step(2);
        EXPECT_EQ(tuko.Count("Slap"), round - 1) << "round " << round;
        Manager().OnGoodWindowTapped();
        Step(2);
        EXPECT_EQ(tuko.Count("Slap"), round) << "round " << round;
        // Gives the slap time to play out before the next round looks for the state to be entered
        // again.
        StepSeconds(2.0f);
    }
}

TEST_F(CharacterPlay, APressBeforeTheSmashRushesTheIntroOnce)
{
    Build();
    Manager().PlayIntroSequence();
    ASSERT_NE(Manager().EvilTile(), nullptr);
    EXPECT_TRUE(Characters().RuvoOnBoard().State() < TransitionState::HideStart) << "a standing tile shows Ruvo at once";
    StateLog tuko(Characters().Tuko());
    Manager().RushIntroSequence();
    EXPECT_TRUE(Manager().IsRushingSequence());
    Step(2);
    Manager().RushIntroSequence();  // a second press changes nothing
    EXPECT_FALSE(Characters().Tuko().GetBool("Is Shocked"));
    // Raised by hand in place of the animation's own event, so the smash comes at a known moment
    // after the rush.
    RaiseEvent(Characters().RuvoOnBoard(), "Smash");
    EXPECT_TRUE(Manager().Smashed());
    EXPECT_FALSE(Characters().Tuko().GetBool("Is Shocked")) << "a rushed smash does not shock Tuko";
}

TEST_F(CharacterPlay, APressAfterTheSmashDoesNotRush)
{
    Build();
    Manager().PlayIntroSequence();
    RaiseEvent(Characters().RuvoOnBoard(), "Smash");
    // The smash has already happened, so there is nothing left to rush and Tuko's shock must
    // survive the press.
    Manager().RushIntroSequence();
    EXPECT_FALSE(Manager().IsRushingSequence());
    EXPECT_TRUE(Characters().Tuko().GetBool("Is Shocked"));
}

TEST_F(CharacterPlay, TheSmashScramblesEveryTileButRuvosAndFinishesTheIntro)
{
    Build();
    Manager().PlayIntroSequence();
    GameTile* evil = Manager().EvilTile();
    ASSERT_NE(evil, nullptr);
    // A snapshot of which tile sits at which coordinates. The scramble is measured by comparing
    // the same coordinates afterwards.
    std::map<std::pair<int, int>, const Tile*> before;
    for (const auto& [c, tile] : Controller().GetTileMap()) {
        before[{c.Q, c.R}] = tile;
    }
    bool finished = false;
    Manager().IntroSequenceFinished.SubscribeUnscoped([&finished] { finished = true; });
    RaiseEvent(Characters().RuvoOnBoard(), "Smash");
    RaiseEvent(Characters().RuvoOnBoard(), "Smash");  // once per intro
    EXPECT_TRUE(Characters().Tuko().GetBool("Is Shocked"));

    int moved = 0;
    for (const auto& [c, tile] : Controller().GetTileMap()) {
        if (tile == evil->GetTile()) {
            EXPECT_EQ(before.at({c.Q, c.R}), tile) << "Ruvo's own tile moved";
        }
        moved += before.at({c.Q, c.R}) != tile;
    }
    // A single swap changes two places, so more than two means the smash did more than exchange
    // one pair.
    EXPECT_GT(moved, 2);
    EXPECT_TRUE(Manager().IsShaking());

    // Ruvo's launch off the board has to end before the intro counts as finished. The extra 0.2 s
    // is a margin.
    StepSeconds(Characters().settings.launchDuration + 0.2f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Characters().RuvoOnBoard().State(), TransitionState::HideFinish);
    EXPECT_FALSE(Characters().Tuko().GetBool("Is Shocked"));
    EXPECT_TRUE(Characters().Ruvo().State() < TransitionState::HideStart) << "Ruvo moves to his window";
    StepSeconds(1.0f);
    EXPECT_FALSE(Manager().IsShaking());
    EXPECT_EQ(Stage().island->LocalPosition(), glm::vec3(0.0f)) << "the shake leaves the island where it was";
}

TEST_F(CharacterPlay, EveryNewGameSmashesAgainByHisOwnAnimation)
{
    Build();
    int finished = 0;
    Manager().IntroSequenceFinished.SubscribeUnscoped([&finished] { ++finished; });
    for (int game = 1; game <= 2; ++game) {
        Manager().PlayIntroSequence();
        // No event is raised by hand here, so the smash must come from the animation itself. The
        // total of finished intros has to reach the game's number within 600 steps.
        for (int i = 0; i < 600 && finished < game; ++i) {
            Step();
        }
        EXPECT_EQ(finished, game) << "game " << game << " never smashed";
        // Puts the characters away between games, so the second intro has to bring Ruvo back and
        // play his animation from the start.
        Manager().HideCharacters();
        StepSeconds(1.0f);
    }
}

TEST_F(CharacterPlay, ThemeEDrawsEveryMischiefButToggleClutter)
{
    for (const char* theme : {"B", "E"}) {
        SCOPED_TRACE(theme);
        Build(theme);
        std::set<int> drawn;
        for (int i = 0; i < 200; ++i) {
            // Each call draws a kind and writes it to the animator parameter at once, so no step
            // is needed between draws.
            Manager().SetEvilMischief();
            drawn.insert(Characters().Ruvo().GetInteger("Mischief Type"));
        }
        const std::set<int> all{0, 1, 3, 4};
        const std::set<int> withoutClutter{0, 1, 4};
        // The sets must match exactly: a kind that is never drawn fails the test just as an
        // unexpected one does. Theme E differs from B by lacking kind 3.
        EXPECT_EQ(drawn, std::string(theme) == "E" ? withoutClutter : all);
        TearDown();
        SetUp();
    }
}

TEST_F(CharacterPlay, TukoReactsToPicksRefusalsAndSwaps)
{
    Build();
    Manager().PlayContinueSequence();
    Step(30);
    Character& tuko = Characters().Tuko();
    StateLog log(tuko);
    GameTile* locked = FindTile([](const Tile& t) { return !t.IsSelectable(); });
    GameTile* first = FindTile([](const Tile& t) { return t.IsSelectable(); });
    ASSERT_NE(first, nullptr);
    // The board may hold no locked tile, in which case the refusal is left out and the rest still
    // runs.
    if (locked) {
        Press(locked);
        Step(3);
        EXPECT_EQ(log.Count("Refuse"), 1);
        StepSeconds(1.0f);
    }
    Press(first);
    Step(30);
    EXPECT_TRUE(tuko.GetBool("Is Lifting"));
    EXPECT_EQ(log.Count("Lift"), 1);
    // Pressing the tile already picked puts it back, so Tuko lowers it and no swap takes place.
    Press(first);
    Step(30);
    EXPECT_FALSE(tuko.GetBool("Is Lifting"));
    EXPECT_EQ(log.Count("Lower"), 1);
    GameTile* second = nullptr;
    // Searched once the first tile is back down. The loop runs to the end and keeps the last
    // match, since any other selectable tile will do for the swap.
    for (const auto& [c, tile] : Board().GameTileMap()) {
        if (tile != first && tile->GetTile()->IsSelectable()) {
            second = tile;
        }
    }
    ASSERT_NE(second, nullptr);
    Press(first);
    Step(20);
    Press(second);
    Step(3);
    EXPECT_EQ(log.Count("Swap"), 1);
    EXPECT_FALSE(tuko.GetBool("Is Lifting"));
}

TEST_F(CharacterPlay, OutroAndHideLeaveNoMischiefRunning)
{
    Build();
    Manager().PlayContinueSequence();
    ShowRuvoIdle();
    Manager().PlayOutroSequence();
    EXPECT_FALSE(Manager().MischiefTimerEnabled());
    EXPECT_TRUE(Characters().Ruvo().GetBool("Is Angry"));
    StepSeconds(1.2f);
    // The outro enlarges the node above Tuko's panel, not the panel itself, so the scale is read
    // from the parent.
    EXPECT_NEAR(Characters().TukoPanel().GetNode().Parent()->LocalScale().x, 1.8f, 1e-3f);
    Manager().HideCharacters();
    StepSeconds(1.0f);
    for (Character* c : {&Characters().Tuko(), &Characters().Ruvo(), &Characters().RuvoOnBoard()}) {
        EXPECT_EQ(c->State(), TransitionState::HideFinish);
        EXPECT_FALSE(c->GetAnimator()->Enabled()) << "a hidden character's animator runs";
    }
}

TEST_F(CharacterPlay, TheWindowsOpenAndCloseSoftlyWithTheirCharacterInside)
{
    Build();
    Manager().PlayContinueSequence();
    engine::Node& panel = Characters().RuvoPanel().GetNode();
    Character& ruvo = Characters().Ruvo();
    Step(2);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(ruvo.State(), TransitionState::ShowStart) << "a window takes a moment to open";
    EXPECT_LT(panel.LocalScale().x, 1.0f);
    StepSeconds(0.6f);
    EXPECT_EQ(ruvo.State(), TransitionState::ShowFinish);
    EXPECT_FLOAT_EQ(panel.LocalScale().x, 1.0f);
    // Ruvo's own height when fully open. It need not be 1, so the closing check compares against
    // this value.
    const float openHeight = ruvo.GetNode().LocalScale().y;

    Manager().HideCharacters();
    // A few steps are enough for the closing to begin but not to end, so the panel must still be
    // active here and go inactive by the end of the 0.6 s that follow.
    Step(4);
    EXPECT_EQ(ruvo.State(), TransitionState::HideStart);
    EXPECT_TRUE(panel.ActiveSelf()) << "it closes rather than vanishing";
    EXPECT_LT(ruvo.GetNode().LocalScale().y, openHeight) << "Ruvo shrinks with his window";
    StepSeconds(0.6f);
    EXPECT_EQ(ruvo.State(), TransitionState::HideFinish);
    EXPECT_FALSE(panel.ActiveSelf());
}

}  // namespace
}  // namespace tuko::test
