/*
 * Drives the screen manager without a window, one frame at a time. Requests to show, hide or
 * switch screens queue up until the next frame, and each animated screen then stays in transition
 * until the test finishes its child probe. That lets a test look at the moments between request,
 * start and finish. Most tests begin by running the start-up, which leaves the controls and the
 * title fully shown with input on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/PointerDispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/GameConfig.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "services/LanguageManager.h"
#include "TransitionProbe.h"
#include "ui/UIScreenManager.h"

namespace tuko {
namespace {

using test::TransitionProbe;
using S = TransitionState;
using SID = UIScreenId;

// A screen of the test set: its back answer and what it does on back are set per screen.
class TestScreen : public UIScreen {
public:
    // The popup flag lives in the base class, so it is set in the body and not in the initializer
    // list.
    TestScreen(SID id, bool popup) : _id(id) { isPopup = popup; }

    SID Id() const override { return _id; }
    // Runs the callback before answering. The answer tells the manager whether to return to the
    // previous screen, so a screen that handles back itself answers false.
    bool TryGoBack() override
    {
        if (onBack) {
            onBack();
        }
        return backGoesToPrevious;
    }
    // Counts the refreshes, so a test can tell an immediate one from one put off until the next
    // show.
    void UpdateTexts() override { ++textUpdates; }

    bool backGoesToPrevious = true;
    std::function<void()> onBack;
    int textUpdates = 0;

private:
    UIScreenId _id;
};

// Holds one scene with six screens under a common root and the manager on that root. The screens
// exist before the manager is added, and nothing is shown until the first frame.
class UIScreenManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.CreateNode("Language").Add<LanguageManager>([] { return std::string("English"); });
        engine::Node& root = scene.CreateNode("Screens");
        dispatcher = &scene.Service<engine::PointerDispatcher>();
        controls = &AddScreen(root, SID::Controls, false);
        title = &AddScreen(root, SID::Title, false);
        settings = &AddScreen(root, SID::Settings, false);
        quit = &AddScreen(root, SID::Quit, true);
        pause = &AddScreen(root, SID::Pause, true);
        game = &AddScreen(root, SID::Game, false, false);  // nothing to animate
        title->backGoesToPrevious = false;
        // The manager is still null at this point. The lambda reads the member when back is
        // pressed, by which time it is set.
        title->onBack = [this] { manager->Show(SID::Quit); };
        quit->backGoesToPrevious = false;
        manager = &root.Add<UIScreenManager>();
                manager->platform = &platform;
        onScreenEvent = manager->ScreenEvent.Subscribe([this](UIScreenEventData e) { events.push_back(e); });
    }

    // Each animated screen has one child that finishes only when told to.
    TestScreen& AddScreen(engine::Node& root, SID id, bool popup, bool animated = true)
    {
        // The probe becomes the screen's one transitionable, so the screen finishes when the probe
        // does. Without it, the screen's transitions end inside the call that starts them.
        engine::Node& node = scene.CreateNode(ToString(id), &root);
        node.Add<engine::Canvas>();
        auto& screen = node.Add<TestScreen>(id, popup);
        if (animated) {
            auto& child = scene.CreateNode("Child", &node).Add<TransitionProbe>(ToString(id), log);
            screen.transitionables.push_back(&child);
        }
        return screen;
    }
    // Valid only for animated screens: the game screen has no transitionables, and index 0 would
    // be out of range.
    TransitionProbe& Child(TestScreen& screen) { return static_cast<TransitionProbe&>(*screen.transitionables[0]); }
    // Finishes whatever transition the screen's child is in.
    void Finish(TestScreen& screen)
    {
        // A probe at rest is left alone, so a test may call this without knowing whether a
        // transition is running. The game screen must not be passed in.
        if (IsInTransition(Child(screen).State())) {
            Child(screen).FinishTransition();
        }
    }
    // Platform events are pumped before the step, so an injected key is there for the manager in
    // the same frame.
    void Frame()
    {
        platform.PumpEvents();
        loop.Step(0.02f);
    }
    // The first frame shows the controls and the title; both finish.
    void StartUp()
    {
        Frame();
        Finish(*controls);
        Finish(*title);
    }

    std::vector<std::string> log;  // outlives the scene: probes still log while they are destroyed
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::HeadlessPlatform platform;
    engine::PointerDispatcher* dispatcher = nullptr;
    UIScreenManager* manager = nullptr;
    TestScreen *controls = nullptr, *title = nullptr, *settings = nullptr, *quit = nullptr, *pause = nullptr,
               *game = nullptr;
    std::vector<UIScreenEventData> events;
    // Declared last and therefore destroyed first, before the event list its handler writes to and
    // the scene that holds the manager.
    engine::Subscription onScreenEvent;
};

TEST_F(UIScreenManagerTest, StartShowsTheControlsThenTheTitle)
{
    EXPECT_EQ(controls->State(), S::HideFinish);
    Frame();
    EXPECT_EQ(controls->State(), S::ShowStart);
    EXPECT_EQ(title->State(), S::ShowStart);
    // Both screens start in the same frame. The title is shown second, so it is the active screen
    // and the controls become the last one.
    EXPECT_EQ(manager->ActiveScreenId(), SID::Title);
    EXPECT_EQ(manager->LastScreenId(), SID::Controls);
    EXPECT_EQ(manager->ActiveScreens(), (std::vector<UIScreen*>{controls, title}));
    EXPECT_EQ(manager->GetScreen(SID::Pause), pause);
    // No screen with this id was added, and the lookup answers null.
    EXPECT_EQ(manager->GetScreen(SID::Story), nullptr);
    EXPECT_EQ(events, (std::vector<UIScreenEventData>{{SID::None, SID::Controls, UIScreenLayer::Default},
                          {SID::None, SID::Title, UIScreenLayer::Default}}));
}

TEST_F(UIScreenManagerTest, RequestsWaitForTheFrameAndRunInOrder)
{
    StartUp();
    events.clear();
    manager->Show(SID::Pause);
    manager->Hide(SID::Pause);
    manager->Transition(SID::Title, SID::Settings, UIScreenLayer::Overlay);
    EXPECT_EQ(pause->State(), S::HideFinish);
    // Queuing changes no screen; even the show and hide of one popup are kept as two separate
    // requests.
    EXPECT_EQ(manager->PendingRequestCount(), 3u);

    // A request made while the queue is worked off is carried out in the same pass.
    const auto onScreenEvent = manager->ScreenEvent.Subscribe([this](UIScreenEventData e) {
        if (e.ShowingScreenId() == SID::Settings) {
            manager->Show(SID::Quit);
        }
    });
    Frame();
    EXPECT_EQ(manager->PendingRequestCount(), 0u);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0], (UIScreenEventData{SID::None, SID::Pause, UIScreenLayer::Default}));
    EXPECT_EQ(events[1], (UIScreenEventData{SID::Pause, SID::None, UIScreenLayer::Default}));
    // The event for a switch is raised when the request is carried out, although the settings do
    // not start to show until the title has finished hiding.
    EXPECT_EQ(events[2], (UIScreenEventData{SID::Title, SID::Settings, UIScreenLayer::Overlay}));
    EXPECT_EQ(events[3].ShowingScreenId(), SID::Quit);
    EXPECT_EQ(pause->State(), S::HideStart);  // shown, then the hide interrupted the show
    EXPECT_EQ(quit->State(), S::ShowStart);
}

TEST_F(UIScreenManagerTest, TransitionShowsTheNextScreenInTheCallThatFinishesTheHide)
{
    StartUp();
    manager->Transition(SID::Title, SID::Settings);
    S settingsWhenTitleHid = S::HideFinish;
    const auto onStateChanged = title->StateChanged.Subscribe([&](Transitionable&, S s) {
        if (s == S::HideFinish) {
            settingsWhenTitleHid = settings->State();
        }
    });
    Frame();
    EXPECT_EQ(title->State(), S::HideStart);
    EXPECT_EQ(settings->State(), S::HideFinish);
    Frame();
    EXPECT_EQ(settings->State(), S::HideFinish) << "the show waits for the hide, not for a frame";
    // No frame follows: the finish of the child ends the title's hide, and that starts the
    // settings within the same call.
    Finish(*title);
    EXPECT_EQ(settings->State(), S::ShowStart);
    EXPECT_EQ(manager->ActiveScreenId(), SID::Settings);
    EXPECT_EQ(manager->LastScreenId(), SID::Title);
    // The handler subscribed before the transition heard the finish before the next show began.
    EXPECT_EQ(settingsWhenTitleHid, S::HideFinish);
    // The settings take the title's place in the list, and the controls stay active below them.
    EXPECT_EQ(manager->ActiveScreens(), (std::vector<UIScreen*>{controls, settings}));
}

TEST_F(UIScreenManagerTest, AScreenWithNothingToAnimateHandsOverWithinTheFrame)
{
    StartUp();
    manager->Transition(SID::Title, SID::Game);
    Frame();
    Finish(*title);
    EXPECT_EQ(game->State(), S::ShowFinish);
    // The game screen hides inside the call, so the settings start to show in the same frame
    // instead of a later one.
    manager->Transition(SID::Game, SID::Settings);
    Frame();
    EXPECT_EQ(game->State(), S::HideFinish);
    EXPECT_EQ(settings->State(), S::ShowStart);

    // A hiding screen that is already gone does not hold the next one back.
    Finish(*settings);
    manager->Transition(SID::Game, SID::Title);
    Frame();
    EXPECT_EQ(title->State(), S::ShowStart);
}

// Showing a screen writes nothing, while a hide writes the preferences to disk, whether it was
// requested alone or as part of a switch. The second value is set after the file exists, so
// reading both back covers both kinds of hide.
TEST_F(UIScreenManagerTest, EveryHideSavesThePreferenceStore)
{
    // The process id in the name keeps test processes that run side by side from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("tuko-ui-prefs-" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    {
        engine::PreferenceStore store(file);
        GameConfig::Use(store);
        StartUp();
        GameConfig::SetFloat("MusicVolume", 0.25f);
        manager->Show(SID::Pause);
        Frame();
        EXPECT_FALSE(std::filesystem::exists(file)) << "showing saves nothing";
        manager->Hide(SID::Pause);
        Frame();
        EXPECT_TRUE(std::filesystem::exists(file));
        GameConfig::SetFloat("EffectVolume", 0.5f);
        manager->Transition(SID::Title, SID::Settings);
        Frame();
        // The configuration must let go of the store before the scope ends and destroys it.
        GameConfig::UseInMemory();
    }
    engine::PreferenceStore reread(file);
    EXPECT_FLOAT_EQ(reread.GetFloat("MusicVolume", 1), 0.25f);
    EXPECT_FLOAT_EQ(reread.GetFloat("EffectVolume", 1), 0.5f);
    std::filesystem::remove(file);
}

TEST_F(UIScreenManagerTest, InputIsOffWhileAnyScreenIsInTransition)
{
    Frame();
    EXPECT_TRUE(manager->IsInteractionBlocked());
    EXPECT_FALSE(dispatcher->Enabled());
    // The title is still arriving, so one finished screen is not enough to turn input back on.
    Finish(*controls);
    EXPECT_FALSE(dispatcher->Enabled());
    Finish(*title);
    EXPECT_TRUE(dispatcher->Enabled());

    // A hide that interrupts a show raises two starts and one finish; input must come back.
    manager->Show(SID::Pause);
    manager->Hide(SID::Pause);
    Frame();
    EXPECT_FALSE(dispatcher->Enabled());
    Finish(*pause);
    EXPECT_EQ(pause->State(), S::HideFinish);
    // Counting starts against finishes would leave 2 - 1 = 1 here and keep input off.
    EXPECT_EQ(manager->ActiveTransitionCount(), 0u);
    EXPECT_TRUE(dispatcher->Enabled());
}

// The two kinds of block count differently. Blocks without a screen are counted, so two of them
// need two releases. Blocks for a screen are held once per screen, so a single release ends both
// calls made for the title.
TEST_F(UIScreenManagerTest, BlocksBySemaphoreAndByScreenNest)
{
    StartUp();
    manager->BlockInteraction(true);
    manager->BlockInteraction(true);
    manager->BlockInteraction(false);
    EXPECT_TRUE(manager->IsInteractionBlocked());
    EXPECT_FALSE(dispatcher->Enabled());
    manager->BlockInteraction(false);
    EXPECT_TRUE(dispatcher->Enabled());

    manager->BlockInteraction(*title, true);
    manager->BlockInteraction(*title, true);
    manager->BlockInteraction(*settings, false);  // absent: no effect
    EXPECT_FALSE(dispatcher->Enabled());
    manager->BlockInteraction(*title, false);
    EXPECT_TRUE(dispatcher->Enabled());

    // An unpaired release is reported and does not turn into a block that never ends.
    engine::log::Capture capture;
    // The count stays at zero. If it went to -1, the next real block would only bring it back to
    // zero and have no effect.
    manager->BlockInteraction(false);
    EXPECT_TRUE(capture.Contains("released more often"));
    EXPECT_FALSE(manager->IsInteractionBlocked());
}

TEST_F(UIScreenManagerTest, BackOnTheTitleAsksToQuitAndLeavesTheTitleShown)
{
    StartUp();
    platform.InjectKey(engine::Key::Back);
    Frame();  // back asks the title, which requests the quit popup
    Frame();  // the request is carried out
    EXPECT_EQ(quit->State(), S::ShowStart);
    EXPECT_EQ(title->State(), S::ShowFinish);
    EXPECT_EQ(manager->ActiveScreenId(), SID::Title) << "a popup never becomes the active screen";

    // While the popup is in transition, back does nothing.
    platform.InjectKey(engine::Key::Back);
    Frame();
    Frame();
    EXPECT_EQ(quit->State(), S::ShowStart);
}

TEST_F(UIScreenManagerTest, BackOnABaseScreenReturnsToThePreviousOne)
{
    StartUp();
    manager->Transition(SID::Title, SID::Settings);
    Frame();
    Finish(*title);
    // The second-newest active screen (the controls) is shown, but settings are still arriving.
    manager->TryGoBack();
    Frame();
    EXPECT_EQ(settings->State(), S::ShowStart);
    Finish(*settings);

    // Now back hides the settings and returns to the title. The title is the last screen, though
    // it left the active list when it was hidden; the controls, still active below, are not the
    // target.
    manager->TryGoBack();
    Frame();
    EXPECT_EQ(settings->State(), S::HideStart);
    Finish(*settings);
    EXPECT_EQ(title->State(), S::ShowStart);
    EXPECT_EQ(manager->ActiveScreenId(), SID::Title);
}

// The popup itself is fully shown, but the title under it is leaving. Back is then dropped before
// the popup is even asked, so its callback does not run.
TEST_F(UIScreenManagerTest, BackNeedsTheScreenBelowToBeFullyShown)
{
    StartUp();
    manager->Show(SID::Pause);
    Frame();
    Finish(*pause);
    // A direct call skips the manager's queue and takes effect at once, without a frame.
    title->Hide(0);  // driven directly: now hiding under the popup
    int asked = 0;
    pause->onBack = [&] { ++asked; };
    manager->TryGoBack();
    EXPECT_EQ(asked, 0);
}

// The subscriptions are made before the start-up, so they also record the first two shows.
TEST_F(UIScreenManagerTest, AppearanceIsDrivenByTheScreenStates)
{
    std::vector<std::string> seen;
    const auto onScreenBecameActive = manager->ScreenBecameActive.Subscribe([&](SID id) { seen.push_back(std::string("active ") + ToString(id)); });
    const auto onScreenBecameInactive = manager->ScreenBecameInactive.Subscribe([&](SID id) { seen.push_back(std::string("inactive ") + ToString(id)); });
    const auto onScreenStateChanged = manager->ScreenStateChanged.Subscribe([&](SID id, S s) { seen.push_back(std::string(ToString(id)) + " " + ToString(s)); });
    StartUp();
    manager->Hide(SID::Title);
    Frame();
    Finish(*title);
    // A screen is reported active just before its ShowStart and inactive just before its
    // HideFinish. Between HideStart and that point the title is still active, so listeners must
    // not take the start of a hide for its end.
    EXPECT_EQ(seen, (std::vector<std::string>{"active Controls", "Controls ShowStart", "active Title", "Title ShowStart",
                        "Controls ShowFinish", "Title ShowFinish", "Title HideStart", "inactive Title",
                        "Title HideFinish"}));
}

// Drawing and input follow different rules. The canvas is on from the start of a show to the end
// of a hide, so the animation can be seen; pointers are accepted only in ShowFinish, so a screen
// on the move cannot be pressed.
TEST_F(UIScreenManagerTest, CanvasDrawsThroughTheTransitionsAndPointersOnlyWhenFullyShown)
{
    EXPECT_FALSE(title->Canvas()->Enabled());
    Frame();
    EXPECT_TRUE(title->Canvas()->Enabled());
    EXPECT_FALSE(title->AcceptsPointers());
    Finish(*title);
    EXPECT_TRUE(title->AcceptsPointers());
    manager->Hide(SID::Title);
    Frame();
    EXPECT_TRUE(title->Canvas()->Enabled());
    EXPECT_FALSE(title->AcceptsPointers());
    Finish(*title);
    EXPECT_FALSE(title->Canvas()->Enabled());

    // Switched directly, the same rule holds.
    title->ShowInstant();
    EXPECT_TRUE(title->Canvas()->Enabled());
    EXPECT_TRUE(title->AcceptsPointers());
    title->HideInstant();
    EXPECT_FALSE(title->Canvas()->Enabled());
    EXPECT_FALSE(title->AcceptsPointers());
}

TEST_F(UIScreenManagerTest, HoldingTheFinishKeepsAHideOpenUntilReleased)
{
    StartUp();
    manager->Hide(SID::Title);
    Frame();
    // Set before the child finishes. The child then reaches its end, but the screen stays in
    // HideStart, which also keeps interaction blocked.
    title->SetBlockTransitionFinish(true);
    Finish(*title);
    EXPECT_EQ(title->State(), S::HideStart);
    EXPECT_TRUE(manager->IsInteractionBlocked());
    // The held finish is carried out inside this call, without another frame.
    title->SetBlockTransitionFinish(false);
    EXPECT_EQ(title->State(), S::HideFinish);
    EXPECT_FALSE(manager->IsInteractionBlocked());
}

TEST_F(UIScreenManagerTest, TextsRefreshAtOnceWhenShownAndOnTheNextShowWhenHidden)
{
    StartUp();
    EXPECT_EQ(title->textUpdates, 1);  // first show
    EXPECT_EQ(settings->textUpdates, 0);
    // The title is on screen and refreshes immediately. The hidden settings are only marked as out
    // of date, which saves updating texts that nobody sees.
    LanguageManager::Instance()->OnLanguageChanged.Raise();
    EXPECT_EQ(title->textUpdates, 2);
    EXPECT_EQ(settings->textUpdates, 0);
    manager->Transition(SID::Title, SID::Settings);
    Frame();
    Finish(*title);
    // One refresh covers both reasons for it: the first show and the language change made while
    // the screen was hidden.
    EXPECT_EQ(settings->textUpdates, 1);
    Finish(*settings);
    manager->Transition(SID::Settings, SID::Title);
    Frame();
    Finish(*settings);
    EXPECT_EQ(title->textUpdates, 2) << "nothing changed while it was away";
}

TEST_F(UIScreenManagerTest, ScreensSoundAsTheyAppear)
{
    engine::AudioSystem audio(engine::AudioSettings{.silent = true}, &loop);
    AudioEventPlayerSettings sounds;
    for (const auto id : {AudioEventIds::ButtonsAppear, AudioEventIds::PopupAppear}) {
        // Each clip is named after its event id, and the two events get different clips, so the
        // checks below can tell a screen's sound from a popup's.
        sounds.effectClipEntries.push_back({std::string(id), engine::AudioClip(std::string(id), 1000, 1, std::vector<float>(100, 0.1f))});
    }
    auto& player = scene.CreateNode("Audio").Add<AudioEventPlayer>();
    player.UseChannels(audio, 4);
    player.settings = &sounds;
    // Turned off for the settings alone; the other screens keep the sound they make by default.
    settings->playAppearSound = false;
    StartUp();
    const auto clipOf = [&](int channel) { return player.effectChannels[static_cast<std::size_t>(channel)]->Clip(); };
    // Each sound takes the next channel: 0 for the controls, 1 for the title and 2 for the popup
    // further down.
    EXPECT_EQ(player.LastEffectChannel(), 1);  // the controls, then the title
    EXPECT_EQ(clipOf(1), sounds.FindClip(AudioEventIds::ButtonsAppear));
    manager->Show(SID::Pause);
    Frame();
    EXPECT_EQ(clipOf(2), sounds.FindClip(AudioEventIds::PopupAppear));
    manager->Transition(SID::Title, SID::Settings);
    Frame();
    Finish(*title);
    // A sound for the settings would have moved this on to channel 3.
    EXPECT_EQ(player.LastEffectChannel(), 2) << "a screen without the appear sound stays quiet";
}

// Builds a second scene with its own manager, so the duplicate ids do not disturb the fixture's
// screens. Both scenes run on the same loop, and one step is enough to bring up the second
// manager.
TEST_F(UIScreenManagerTest, TwoScreensWithOneIdAreReported)
{
    engine::Scene other(loop);
    engine::Node& root = other.CreateNode("Screens");
    other.CreateNode("A", &root).Add<TestScreen>(SID::Title, false);
    other.CreateNode("B", &root).Add<TestScreen>(SID::Title, false);
    UIScreenManager* first = UIScreenManager::Instance();
    auto& second = root.Add<UIScreenManager>();
    (void)first;
    // Must exist before the step, because the manager reports the duplicate during its first
    // frame.
    engine::log::Capture capture;
    loop.Step(0.02f);
    EXPECT_TRUE(capture.Contains("two screens claim the id Title"));
    // The first screen found keeps the id; the later one does not replace it.
    EXPECT_EQ(second.GetScreen(SID::Title)->GetNode().Name(), "A");
}

}  // namespace
}  // namespace tuko
