/*
 * Checks keyboard focus from the key press to its effect: keys are injected into the platform,
 * frames are stepped, and the tests read which control KeyboardFocus holds, whether the ring
 * frames it and what the control did. The fixture builds the screens under one root and starts the
 * manager; a test then shows a screen, waits out its animation and presses keys. While the focus
 * is hidden, a key only reveals it, so the tests spend one press, or call SetVisible, before they
 * expect a key to move or activate.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/canvas/Slider.h"

#include "screens/PauseScreen.h"
#include "screens/QuitScreen.h"
#include "screens/SettingsScreen.h"
#include "ScreenScene.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"
#include "ui/SliderFocus.h"
#include "ui/UIButton.h"
#include "ui/UIToggle.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;
using engine::Key;

// The real settings, pause and quit screens over a title that is only its id; keys go in
// through the platform as a keyboard's would.
class KeyboardScreens : public ScreenScene {
protected:
    void SetUp() override
    {
        ScreenScene::SetUp();
        settings = &SettingsScreen::Create(kit, *root);
        pause = &PauseScreen::Create(kit, *root);
        quit = &QuitScreen::Create(kit, *root);
        scene.CreateNode("Title", root).Add<PlainScreen>(SID::Title);
        StartManager();
        Seconds(0.5f);
    }
    // One frame follows the injection, so the focus can be read straight after the call. A key
    // that starts an animation needs Seconds as well.
    void Press(Key key, bool shift = false)
    {
        platform.InjectKey(key, shift);
        Frames(1);
    }
    KeyboardFocus& Focus() { return scene.Service<KeyboardFocus>(); }
    // Can be null, so a test asserts on it before reading the frame.
    const FocusRing* Ring() { return root->GetInChildren<FocusRing>(); }

    // Borrowed pointers to screens built under root; the fixture never deletes them.
    SettingsScreen* settings = nullptr;
    PauseScreen* pause = nullptr;
    QuitScreen* quit = nullptr;
};

TEST_F(KeyboardScreens, ArrowsAndTabMoveTheFocusToTheButtonInThatDirection)
{
    ShowNow(SID::Quit);
    UIButton* yes = quit->_yesButton;
    UIButton* no = quit->_noButton;
    struct Case {
        const char* name;
        UIButton* from;
        Key key;
        bool shift;
        UIButton* to;
    };
    const Case cases[] = {
        {"right goes to the button on the right", yes, Key::Right, false, no},
        {"left comes back", no, Key::Left, false, yes},
        {"nothing above: the focus stays", yes, Key::Up, false, yes},
        {"tab steps in reading order", yes, Key::Tab, false, no},
        {"tab wraps round", no, Key::Tab, false, yes},
        {"shift+tab goes backwards", yes, Key::Tab, true, no},
    };
    Press(Key::Down);  // the first key only shows the focus
    ASSERT_TRUE(Focus().Visible());
    ASSERT_NE(Focus().Current(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets its own starting button, so a failed row does not shift the rows after it.
        // With only two buttons, shift+tab from yes also has to wrap, to no.
        Focus().Focus(*c.from);
        Press(c.key, c.shift);
        EXPECT_EQ(Focus().Current(), c.to);
    }
}

TEST_F(KeyboardScreens, OnlyTheTopScreensButtonsTakeTheFocusAndTheRingFramesIt)
{
    ShowNow(SID::Pause);
    Press(Key::Tab);
    EXPECT_EQ(Focus().Current(), pause->resumeButton) << "reading order starts at the top";
    Press(Key::Down);
    EXPECT_EQ(Focus().Current(), pause->quitButton);
    // The ring is read one more frame after the focus moved, so that it can take up the new
    // rectangle.
    Frames(1);
    ASSERT_NE(Ring(), nullptr);
    ASSERT_TRUE(Ring()->Framed().has_value());
    const ScreenRect button = *pause->quitButton->FocusRect();
    // Only the centres are compared, so the test does not depend on how far the ring stands out
    // from the button.
    EXPECT_EQ(Ring()->Framed()->Centre(), button.Centre());
    EXPECT_GT(button.max.x - button.min.x, 200.0f) << "the rectangle is the button's in screen pixels";

    // A pointer press puts the ring away; the next key brings it back where it was.
    platform.InjectPointer(engine::PointerAction::Press, {5, 5});
    platform.InjectPointer(engine::PointerAction::Release, {5, 5});
    Frames(1);
    EXPECT_FALSE(Ring()->Framed().has_value());
    // Down went from resumeButton to quitButton, so Up would go back if it counted as a step.
    // Staying on quitButton shows that the key was used up by revealing the focus.
    Press(Key::Up);
    EXPECT_EQ(Focus().Current(), pause->quitButton) << "the first key after the pointer only shows the focus";
    Frames(1);
    EXPECT_TRUE(Ring()->Framed().has_value());
}

TEST_F(KeyboardScreens, EnterAndSpaceActivateTheFocusedButtonAsATapDoes)
{
    for (const Key key : {Key::Enter, Key::Space}) {
        SCOPED_TRACE(key == Key::Enter ? "enter" : "space");
        ShowNow(SID::Pause);
        // Shown by hand, so that the key under test activates the button instead of being spent on
        // revealing the focus.
        Focus().SetVisible(true);
        Focus().Focus(*pause->resumeButton);
        Press(key);
        Seconds(1.0f);
        EXPECT_EQ(pause->State(), TransitionState::HideFinish) << "resume closes the pause";
    }
}

TEST_F(KeyboardScreens, APopupTakesTheFocusAndGivesItBack)
{
    manager->Transition(SID::Title, SID::Settings);
    Seconds(2.0f);
    Press(Key::Tab);
    // A slider takes the focus through the SliderFocus on its node, so Current is compared with
    // that component; for a toggle it is the toggle itself.
    SliderFocus* music = settings->_musicVolumeSlider->GetNode().Get<SliderFocus>();
    SliderFocus* effects = settings->_effectVolumeSlider->GetNode().Get<SliderFocus>();
    UIToggle* saver = settings->_batterySaverToggle;
    EXPECT_EQ(Focus().Current(), music) << "the first control from the top";
    Press(Key::Down);
    ASSERT_EQ(Focus().Current(), effects);

    ShowNow(SID::Quit);
    Frames(1);
    // Either button will do: what matters is that the focus is inside the popup, not which button
    // gets it.
    const auto inPopup = [&] { return Focus().Current() == quit->_yesButton || Focus().Current() == quit->_noButton; };
    EXPECT_TRUE(inPopup());
    Press(Key::Up);
    EXPECT_TRUE(inPopup()) << "the screen under a popup is out of reach";

    manager->Hide(SID::Quit);
    Seconds(1.0f);
    // The focus returns to the control it left; falling back to the first one would give music.
    EXPECT_EQ(Focus().Current(), effects);

    // Sliders step by the arrows along them and let the other arrows move on.
    const float level = settings->_effectVolumeSlider->Value();
    Press(Key::Left);
    // One press takes off 0.1 and stops at zero: a level of 1.0 becomes 0.9, and 0.05 would become
    // 0.
    EXPECT_NEAR(settings->_effectVolumeSlider->Value(), std::max(level - 0.1f, 0.0f), 1e-5f);
    EXPECT_EQ(Focus().Current(), effects);
    Press(Key::Down);
    ASSERT_EQ(Focus().Current(), saver);

    // The toggle flips by keyboard as by a tap.
    const bool before = saver->Value();
    Press(Key::Enter);
    EXPECT_NE(saver->Value(), before);
}

// A popup asked for with the screen under it arrives first; the screen coming after it is still
// under it.
TEST_F(KeyboardScreens, APopupKeepsTheFocusOverAScreenThatArrivesAfterIt)
{
    manager->Transition(SID::Title, SID::Settings);
    Seconds(2.0f);
    manager->Transition(SID::Settings, SID::Title);  // the title waits for the settings to leave
    manager->Show(SID::Quit);
    Seconds(2.0f);
    // Guards the set-up: the title must be last in the list, after the popup, or the check below
    // would only cover the ordinary order.
    ASSERT_EQ(manager->ActiveScreens().back()->Id(), SID::Title);
    Press(Key::Tab);
    EXPECT_TRUE(Focus().Current() == quit->_yesButton || Focus().Current() == quit->_noButton);
}

TEST_F(KeyboardScreens, KeysWaitWhileScreensMoveAndUnusedKeysGoOut)
{
    std::vector<Key> shortcuts;
    // Declared after shortcuts, which the lambda holds by reference, so this handle is destroyed
    // first.
    const auto onShortcut = Focus().Shortcut.Subscribe([&](Key key) { shortcuts.push_back(key); });
    ShowNow(SID::Pause);
    Press(Key::Tab);
    manager->BlockInteraction(true);
    // Tab has left the focus showing on resumeButton, so without the block this Enter would close
    // the pause.
    Press(Key::Enter);
    Seconds(1.0f);
    EXPECT_EQ(pause->State(), TransitionState::ShowFinish) << "a block holds the keys as it holds taps";
    manager->BlockInteraction(false);

    Press(Key::P);
    Press(Key::H);
    // The whole list is compared, so it also proves that neither Tab nor the blocked Enter came
    // out as a shortcut.
    EXPECT_EQ(shortcuts, (std::vector<Key>{Key::P, Key::H}));
}

}  // namespace
}  // namespace tuko::test
