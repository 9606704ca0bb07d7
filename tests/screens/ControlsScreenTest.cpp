#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "screens/ControlsScreen.h"
#include "ScreensFixture.h"
#include "ui/UIScreenManager.h"
#include "world/scenery/BobSettings.h"

namespace tuko {
namespace {

using test::PlainScreen;

// A button still on its way in does not count as shown, so the loop must have settled before this
// is asked.
bool Shown(const Transitionable& t) { return t.State() == TransitionState::ShowFinish; }

// The manager with the controls over one plain screen of every id they judge.
class ControlsFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        // Settings live in memory and are reset here and in TearDown(), so the tutorial flag set
        // by one test does not reach the next.
        GameConfig::UseInMemory();
        _scene = std::make_unique<engine::Scene>(_loop);
        _parts = std::make_unique<test::ScreenParts>(*_scene);
        engine::Node& root = _scene->CreateNode("Screens");
        _controls = &_parts->MakeScreen<ControlsScreen>("Controls", root);
        engine::Node& node = _controls->GetNode();
        _controls->_backButton = &_parts->MakeButton("Back", node);
        _controls->_pauseButton = &_parts->MakeButton("Pause", node);
        _controls->_settingsButton = &_parts->MakeButton("Settings", node);
        _controls->bobSettings = &_bob;
        for (UIScreenId id : {UIScreenId::Title, UIScreenId::WorldSelect, UIScreenId::LevelSelect, UIScreenId::Settings,
                              UIScreenId::Game, UIScreenId::Victory, UIScreenId::Story, UIScreenId::Tutorial, UIScreenId::Pause,
                              UIScreenId::Quit}) {
            auto& screen = _parts->MakeScreen("Screen" + std::string(ToString(id)), root, id);
            screen.isPopup = id == UIScreenId::Pause || id == UIScreenId::Quit || id == UIScreenId::Victory;
        }
        _screens = &root.Add<UIScreenManager>();
        // The screens and buttons are wired up before these first frames run.
        Settle();  // controls and title are up
    }
    void TearDown() override
    {
        // The scene goes first because it uses _bob and _parts. Left to the destructor, members
        // would be destroyed in reverse order and both would be gone before it.
        _scene.reset();
        GameConfig::UseInMemory();
    }

    void Settle(float seconds = 1.5f)
    {
        // 1.5 seconds make about 90 frames.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            _loop.Step(1.0f / 60.0f);
        }
    }
    void Go(UIScreenId to)
    {
        // Leaves from whichever screen is active, so the cases of a table can follow each other
        // without returning to a fixed one.
        _screens->Transition(_screens->ActiveScreenId(), to);
        Settle();
    }
    UIButton& Back() const { return *_controls->_backButton; }
    UIButton& Pause() const { return *_controls->_pauseButton; }
    UIButton& SettingsButton() const { return *_controls->_settingsButton; }

    engine::FrameLoop _loop{1};
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<test::ScreenParts> _parts;
    // The curve goes from 0 up to 1 at half time and back to 0, so one loop covers the whole bob
    // amount.
    BobSettings _bob{3.0f, 4.0f,
                     engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}})};
    ControlsScreen* _controls = nullptr;
    UIScreenManager* _screens = nullptr;
};

TEST_F(ControlsFixture, EachScreenGetsItsOwnButtons)
{
    struct Case {
        UIScreenId screen;
        bool hubTutorialDone;
        bool back;
        bool settings;
    };
    // The flag decides only for the level select: the world select has both buttons with and
    // without it. The first row is not the title, which is already up when the table starts.
    const Case cases[] = {
        {UIScreenId::WorldSelect, false, true, true},
        {UIScreenId::Title, false, false, false},
        {UIScreenId::LevelSelect, false, false, false},  // Tuko explains the hub first
        {UIScreenId::LevelSelect, true, true, true},
        {UIScreenId::Settings, true, true, false},
        {UIScreenId::Story, true, false, false},
        {UIScreenId::Tutorial, true, false, false},
        {UIScreenId::WorldSelect, true, true, true},
        {UIScreenId::Game, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.screen) + std::string(c.hubTutorialDone ? " after" : " before") + " the hub tutorial");
        // Set before the transition, since the buttons are chosen during the change of screen.
        GameConfig::SetBool(GameDataIds::HasCompletedLevelHubTutorial, c.hubTutorialDone);
        Go(c.screen);
        ASSERT_EQ(_screens->ActiveScreenId(), c.screen);
        EXPECT_EQ(Shown(Back()), c.back);
        EXPECT_EQ(Shown(SettingsButton()), c.settings);
        EXPECT_FALSE(Shown(Pause()));  // only the game screen brings it
        EXPECT_EQ(_controls->ActiveTransitionableCount(), 0u);
        EXPECT_FALSE(_screens->IsInteractionBlocked());
    }
}

// Popups over the game leave the buttons as they were; the victory popup takes pause away.
TEST_F(ControlsFixture, PauseOverTheGameLeavesTheButtonsAndVictoryHidesPause)
{
    Go(UIScreenId::Game);
    Pause().Show(0);  // as the game screen does
    Settle();
    ASSERT_TRUE(Shown(Pause()));

    // Both popups are taken through showing and hiding, because either step could disturb a pause
    // button that is already up.
    for (UIScreenId popup : {UIScreenId::Pause, UIScreenId::Quit}) {
        SCOPED_TRACE(ToString(popup));
        _screens->Show(popup);
        Settle();
        EXPECT_TRUE(Shown(Pause()));
        EXPECT_FALSE(Shown(Back()));
        EXPECT_FALSE(Shown(SettingsButton()));
        _screens->Hide(popup);
        Settle();
        EXPECT_TRUE(Shown(Pause()));
    }

    _screens->Show(UIScreenId::Victory);
    // A single frame is enough to see the button start to leave; after Settle() only the end state
    // would be visible.
    _loop.Step(1.0f / 60.0f);
    EXPECT_EQ(Pause().State(), TransitionState::HideStart);  // it leaves on the request itself
    Settle();
    EXPECT_EQ(Pause().State(), TransitionState::HideFinish);
    EXPECT_FALSE(Shown(Back()));
}

// Buttons leaving for the next screen stagger and hold input until the last has gone.
TEST_F(ControlsFixture, MovingButtonsBlockInputUntilTheyHaveArrived)
{
    Go(UIScreenId::WorldSelect);
    ASSERT_TRUE(Shown(Back()) && Shown(SettingsButton()));

    _screens->Transition(UIScreenId::WorldSelect, UIScreenId::Title);
    _loop.Step(1.0f / 60.0f);
    EXPECT_EQ(Back().State(), TransitionState::HideStart);
    EXPECT_EQ(SettingsButton().State(), TransitionState::HideStart);
    // Counts the buttons that are still moving. Input stays blocked until this is back to 0, as
    // the lines after Settle() show.
    EXPECT_EQ(_controls->ActiveTransitionableCount(), 2u);
    EXPECT_TRUE(_screens->IsInteractionBlocked());
    Settle();
    EXPECT_EQ(_controls->ActiveTransitionableCount(), 0u);
    EXPECT_FALSE(_screens->IsInteractionBlocked());
    EXPECT_FALSE(Shown(Back()));
}

TEST_F(ControlsFixture, SettingsButtonOpensSettingsAndTheLayerBobs)
{
    Go(UIScreenId::WorldSelect);
    // Calls the button's handler directly, without a pointer press.
    _controls->OnSettingsButtonPressed();
    Settle();
    EXPECT_EQ(_screens->ActiveScreenId(), UIScreenId::Settings);

    // Up by the bob amount halfway through a loop, and home again at its end.
    engine::Node& layer = _controls->GetNode();
    // The loop samples one full bob from wherever the settling left it. The difference between
    // highest and lowest does not depend on that phase, and the tolerance allows for frames that
    // fall beside the peak.
    float highest = 0.0f, lowest = 1e9f;
    for (float t = 0; t < _bob.loopDuration; t += 1.0f / 60.0f) {
        _loop.Step(1.0f / 60.0f);
        highest = std::max(highest, layer.LocalPosition().y);
        lowest = std::min(lowest, layer.LocalPosition().y);
    }
    EXPECT_NEAR(highest - lowest, _bob.bobAmount, 0.1f);
}

}  // namespace
}  // namespace tuko
