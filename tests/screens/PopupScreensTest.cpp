/*
 * Runs the popups and the settings screen under a real screen manager and checks their effects
 * outside themselves: blur, the play timer, blocked input, the active screen, the quit request and
 * stored preferences. A popup test shows a screen, steps time until its animation is over, clicks
 * or goes back, and steps again before it reads the final state. The settings tests build a whole
 * scene for each run of the game over a preference file, so a value set in one run can be looked
 * for in the next.
 */
#include <filesystem>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/canvas/Slider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "foundation/SystemManager.h"
#include "puzzle/GameController.h"
#include "screens/BusyScreen.h"
#include "screens/DialogScreen.h"
#include "screens/PauseScreen.h"
#include "screens/QuitScreen.h"
#include "screens/SettingsScreen.h"
#include "ScreenScene.h"
#include "ui/UIButton.h"
#include "ui/UIToggle.h"

namespace tuko::test {
namespace {

using SID = UIScreenId;

// Popups over a title that is only its id. The pointers are borrowed from the scene and set afresh
// for each test.
class PopupScreens : public ScreenScene {
protected:
    void SetUp() override
    {
        ScreenScene::SetUp();
        pause = &PauseScreen::Create(kit, *root);
        quit = &QuitScreen::Create(kit, *root);
        dialog = &DialogScreen::Create(kit, *root);
        busy = &BusyScreen::Create(kit, *root);
        title = &scene.CreateNode("Title", root).Add<PlainScreen>(SID::Title);
        StartManager();
        Seconds(0.5f);
    }
    bool Blurred() { return scene.Service<engine::RenderSettings>().blur.isActive; }
    // Clicks the button directly with an empty argument, so neither a pointer position nor the
    // platform's input takes part.
    void Press(UIButton& button) { button.Click({}); }

    PauseScreen* pause = nullptr;
    QuitScreen* quit = nullptr;
    DialogScreen* dialog = nullptr;
    BusyScreen* busy = nullptr;
    PlainScreen* title = nullptr;
};

TEST_F(PopupScreens, PauseBlursWhileUpAndBackClosesIt)
{
    ShowNow(SID::Pause);
    EXPECT_EQ(pause->State(), TransitionState::ShowFinish);
    EXPECT_TRUE(Blurred());
    EXPECT_EQ(ScreenKit::Caption(*pause->resumeButton).Text(), "Resume");

    manager->TryGoBack();
    Seconds(1.0f);
    EXPECT_EQ(pause->State(), TransitionState::HideFinish);
    EXPECT_FALSE(Blurred());
    EXPECT_EQ(manager->ActiveScreenId(), SID::Title) << "a popup never becomes the active screen";
}


// The timer counts a stop per caller: the pause gives back only its own.
TEST_F(PopupScreens, PauseStopsThePlayTimerAndGivesBackOnlyItsOwnStop)
{
    auto& controller = scene.CreateNode("Game").Add<GameController>();
    controller.StartTimer();  // the board has appeared
    ASSERT_TRUE(controller.IsTimerRunning());

    struct Case {
        const char* name;
        bool otherStop;
        bool runsAfter;
    };
    // The order of the rows matters because they share one controller: the first leaves the timer
    // running for the second, and the second ends with a stop still pending.
    for (const Case c : {Case{"alone", false, true}, Case{"with another stop pending", true, false}}) {
        SCOPED_TRACE(c.name);
        ShowNow(SID::Pause);
        EXPECT_FALSE(controller.IsTimerRunning());
        if (c.otherStop) {
            // Now two stops are held, the pause's and this one. Resume gives one back, one
            // remains, and the timer stays stopped.
            controller.StopTimer();
        }
        Press(*pause->resumeButton);
        Seconds(1.0f);
        EXPECT_EQ(pause->State(), TransitionState::HideFinish);
        EXPECT_EQ(controller.IsTimerRunning(), c.runsAfter);
    }
}

TEST_F(PopupScreens, PauseQuitLeavesTheGameForLevelSelection)
{
    // Puts the game on screen first, so that quitting has something to leave.
    manager->Transition(SID::Title, SID::Game);
    Seconds(0.5f);
    ShowNow(SID::Pause);
    Press(*pause->quitButton);
    // Long enough for the pause to hide and for the game to give way to level selection.
    Seconds(1.5f);
    EXPECT_EQ(pause->State(), TransitionState::HideFinish);
    EXPECT_EQ(manager->GetScreen(SID::Game)->State(), TransitionState::HideFinish);
    EXPECT_EQ(manager->ActiveScreenId(), SID::LevelSelect);
}

TEST_F(PopupScreens, QuitOnlyOnYes)
{
    manager->Show(SID::Quit);
    Seconds(1.0f);
    ASSERT_EQ(quit->State(), TransitionState::ShowFinish);
    EXPECT_TRUE(Blurred());

    manager->TryGoBack();  // back never answers the question
    Seconds(1.0f);
    EXPECT_EQ(quit->State(), TransitionState::ShowFinish);

    Press(*quit->_noButton);
    // Read with no frame stepped since the click, so the block must be set by the click itself and
    // not later by the animation.
    EXPECT_TRUE(manager->IsInteractionBlocked());
    Seconds(1.0f);
    EXPECT_EQ(quit->State(), TransitionState::HideFinish);
    EXPECT_FALSE(Blurred());
    EXPECT_FALSE(manager->IsInteractionBlocked()) << "input returns after no";
    EXPECT_FALSE(loop.QuitRequested());

    manager->Show(SID::Quit);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(quit->_noButton->GetNode().LocalScale().x, 1.0f) << "the grown button is reset on the next show";
    Press(*quit->_yesButton);
    EXPECT_FALSE(loop.QuitRequested()) << "the chosen button grows first";
    Seconds(0.5f);
    EXPECT_TRUE(loop.QuitRequested());
    // Unlike after no, the block stays on after yes, because the game is about to end.
    EXPECT_TRUE(manager->IsInteractionBlocked());
}

TEST_F(PopupScreens, DialogClosesOnOkOnlyAndBusyBlocksUntilHidden)
{
    ShowNow(SID::Dialog);
    manager->TryGoBack();
    Seconds(0.5f);
    EXPECT_EQ(dialog->State(), TransitionState::ShowFinish);
    EXPECT_EQ(ScreenKit::Caption(*dialog->_okButton).Text(), "OK");
    Press(*dialog->_okButton);
    Seconds(1.0f);
    EXPECT_EQ(dialog->State(), TransitionState::HideFinish);

    ShowNow(SID::Busy);
    EXPECT_TRUE(manager->IsInteractionBlocked());
    Seconds(2.0f);  // one 60 degree step takes 2 s; the spinner keeps turning
    EXPECT_EQ(busy->State(), TransitionState::ShowFinish);
    // Hiding the screen is what lifts the block; the two seconds before it did not.
    manager->Hide(SID::Busy);
    Seconds(1.0f);
    EXPECT_FALSE(manager->IsInteractionBlocked());
}

TEST_F(PopupScreens, TheSpinnerTurnsInSixtyDegreeStepsThatLandOnTheSamePicture)
{
    ShowNow(SID::Busy);  // whole steps of 2 s have passed since the show
    // The angle about z in degrees, read afresh at each call; clockwise is negative.
    const auto turn = [this] { return glm::degrees(glm::eulerAngles(busy->_spinner->LocalRotation()).z); };
    Seconds(1.0f);
    EXPECT_NEAR(turn(), -30.0f, 2.0f) << "half a step, clockwise";
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(busy->_spinnerShadow->LocalRotation()).z), -30.0f, 2.0f) << "the shadow turns along";
    // With the second above this makes 1.98 s, just short of the 2 s step, so the angle is read
    // before the next step begins. The wider tolerance leaves room for the part not yet turned.
    Seconds(0.98f);
    EXPECT_NEAR(turn(), -60.0f, 2.5f);
    manager->Hide(SID::Busy);
    Seconds(1.0f);
    // Taken once the hide has had its second. A spinner still running would have turned visibly in
    // the half second that follows.
    const float stopped = turn();
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(turn(), stopped) << "hidden, it stops";
}

// The settings screen on a preference file of its own: a scene is one run of the game.
class SettingsRun {
public:
    // GameConfig is pointed at this run's store before the settings screen is built, so the screen
    // starts from the values in the file. It then opens the settings by way of the title, leaving
    // them fully shown for the test.
    explicit SettingsRun(const std::filesystem::path& file) : store(file)
    {
        GameConfig::Use(store);
        scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        engine::Node& root = scene.CreateNode("Screens");
        scene.CreateNode("Controls", &root).Add<PlainScreen>(SID::Controls);
        scene.CreateNode("Title", &root).Add<PlainScreen>(SID::Title);
        settings = &SettingsScreen::Create(kit, root);
        manager = &root.Add<UIScreenManager>();
        Frames(30);
        manager->Transition(SID::Title, SID::Settings);
        Frames(100);
    }
    // Takes GameConfig off the store while the store still exists: a destructor's body runs before
    // the members are destroyed.
    ~SettingsRun() { GameConfig::UseInMemory(); }
    // Each frame is 0.02 s, so the constructor's 30 frames are 0.6 s and its 100 frames are 2 s.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            loop.Step(0.02f);
        }
    }

    // The order of these members matters: scene is built on loop and kit on scene. They are
    // destroyed in reverse, so the store outlives the scene that uses it.
    engine::PreferenceStore store;
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    ScreenKit kit{scene, nullptr};
    SettingsScreen* settings = nullptr;
    UIScreenManager* manager = nullptr;
};

TEST(SettingsScreenRuns, EveryChangeIsKeptForTheNextRunAndClearDataResets)
{
    const auto file = std::filesystem::path(::testing::TempDir()) / "tuko-settings-prefs";
    // A failed ASSERT returns before the removal at the end, so a file may be left over, and its
    // values would hide the defaults checked below.
    std::filesystem::remove(file);
    {
        SettingsRun first(file);
        ASSERT_EQ(first.settings->State(), TransitionState::ShowFinish);
        EXPECT_FLOAT_EQ(first.settings->_musicVolumeSlider->Value(), 1.0f) << "full volume on a first start";
        EXPECT_FALSE(first.settings->_batterySaverToggle->Value());
        // The two volumes differ from each other and from the default of 1, so a mixed-up or lost
        // value shows in the second run.
        first.settings->_musicVolumeSlider->SetValue(0.25f);
        first.settings->_effectVolumeSlider->SetValue(0.5f);
        first.settings->_batterySaverToggle->Click({});
        // No save: a change must not wait for the screen to close.
    }
    {
        // The first run was destroyed at the end of its block, so these values cannot come from
        // its screen.
        SettingsRun second(file);
        EXPECT_FLOAT_EQ(second.settings->_musicVolumeSlider->Value(), 0.25f);
        EXPECT_FLOAT_EQ(second.settings->_effectVolumeSlider->Value(), 0.5f);
        EXPECT_TRUE(second.settings->_batterySaverToggle->Value());

        // The handler is called on the open screen, whose controls must show the defaults at once,
        // with no frame stepped and no reopening.
        second.settings->OnClearDataButtonPressed();
        EXPECT_FLOAT_EQ(second.settings->_musicVolumeSlider->Value(), 1.0f);
        EXPECT_FLOAT_EQ(second.settings->_effectVolumeSlider->Value(), 1.0f);
        EXPECT_FALSE(second.settings->_batterySaverToggle->Value());
        EXPECT_EQ(second.settings->State(), TransitionState::ShowFinish) << "the screen stays open";
    }
    std::filesystem::remove(file);
}

TEST(SettingsScreenRuns, AStoredVolumeAboveOneShowsAsOne)
{
    const auto file = std::filesystem::path(::testing::TempDir()) / "tuko-settings-loud";
    std::filesystem::remove(file);
    {
        // The loud value is written through a separate store, which is closed before the run opens
        // the same file.
        engine::PreferenceStore store(file);
        store.SetFloat("EffectVolume", 1.5f);
        store.Save();
    }
    SettingsRun run(file);
    EXPECT_FLOAT_EQ(run.settings->_effectVolumeSlider->Value(), 1.0f);
    // Relies on the order of the enumerators: any state from HideStart onwards counts as not
    // shown.
    EXPECT_FALSE(run.settings->_languageButton->State() < TransitionState::HideStart) << "one language: no language button";
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace tuko::test
