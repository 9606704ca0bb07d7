/*
 * Tests the services that hang on a running scene: singletons, the event scheduler, the game
 * loop's broadcasts, display settings and stored preferences. Most tests build a frame loop and a
 * scene on it, add a component to a node, then step the loop by hand, so time advances only by the
 * amounts given. Much of the state is reached through static calls, and the scene's lifetime
 * decides when settings start afresh. A preference store is declared before the scene that uses
 * it, so it outlives that scene.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Scene.h"
#include "foundation/EventScheduler.h"
#include "foundation/GameConfig.h"
#include "foundation/GameDataIds.h"
#include "foundation/GameLoop.h"
#include "foundation/GameState.h"
#include "foundation/SystemManager.h"
#include "foundation/YieldInstructions.h"

namespace tuko {
namespace {

struct Manager : SceneSingleton<Manager> {};

TEST(SceneSingleton, FirstInstanceStaysRegistered)
{
    engine::FrameLoop loop;
    engine::Scene scene(loop);
    engine::Node& first = scene.CreateNode("first");
    Manager& a = first.Add<Manager>();
    EXPECT_EQ(Manager::Instance(), &a);
    EXPECT_TRUE(Manager::Exists());

    // A second instance neither replaces the first nor, when destroyed, clears its registration;
    // only the end of the registered one does.
    engine::Node& second = scene.CreateNode("second");
    second.Add<Manager>();
    EXPECT_EQ(Manager::Instance(), &a);
    scene.DestroyImmediate(second);
    EXPECT_EQ(Manager::Instance(), &a);
    EXPECT_TRUE(Manager::Exists());

    scene.DestroyImmediate(first);
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_FALSE(Manager::Exists());
}

class SchedulerTest : public ::testing::Test {
protected:
    // The scheduler is driven by the GameLoop component, so each test needs one in its scene
    // before it steps.
    void SetUp() override { scene.CreateNode("GameLoop").Add<GameLoop>(); }

    // Declared before the scene, which is built on it: members are destroyed in reverse order, so
    // the scene goes first.
    engine::FrameLoop loop;
    engine::Scene scene{loop};
    std::vector<std::string> fired;
};

TEST_F(SchedulerTest, ZeroDelayFiresOnTheNextFrameNotDuringTheTick)
{
    loop.Step(0.1f);
    EventScheduler::Schedule(0.0f, [this] {
        fired.push_back("outer");
        // Scheduled while the callbacks are being fired, this one has to wait for the following
        // step even though its delay is zero. Otherwise a callback that reschedules itself with no
        // delay could keep a single frame busy forever.
        EventScheduler::Schedule(0.0f, [this] { fired.push_back("inner"); });
    });
    EXPECT_TRUE(fired.empty());
    loop.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer"}));
    loop.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(EventScheduler::PendingCount(), 0u);
}

TEST_F(SchedulerTest, DueCallbacksFireNewestFirstWhateverTheirTimes)
{
    // One step of 0.1 makes the first two due together. They fire in reverse order of scheduling,
    // not by due time, and the 5-second one stays pending.
    EventScheduler::Schedule(0.05f, [this] { fired.push_back("early-first"); });
    EventScheduler::Schedule(0.01f, [this] { fired.push_back("earlier-second"); });
    EventScheduler::Schedule(5.0f, [this] { fired.push_back("late"); });
    loop.Step(0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"earlier-second", "early-first"}));
    EXPECT_EQ(EventScheduler::PendingCount(), 1u);
}

TEST_F(SchedulerTest, FollowsGameTimeNotRealTime)
{
    // At timescale 0 a step of 0.1 adds no game time, so the 0.05 delay does not run down until
    // the scale is back at 1.
    loop.GetClock().SetTimescale(0.0f);
    EventScheduler::Schedule(0.05f, [this] { fired.push_back("x"); });
    loop.Step(0.1f);
    EXPECT_TRUE(fired.empty());
    loop.GetClock().SetTimescale(1.0f);
    loop.Step(0.1f);
    EXPECT_EQ(fired.size(), 1u);
}

TEST(GameLoop, RebroadcastsFrameAndPause)
{
    engine::FrameLoop loop;
    engine::Scene scene(loop);
    scene.CreateNode("GameLoop").Add<GameLoop>();
    std::vector<float> deltas;
    std::vector<bool> pauses;
    engine::Subscription onUpdate = GameLoop::UpdateFrame.Subscribe([&](float dt) { deltas.push_back(dt); });
    engine::Subscription onPaused = GameLoop::Paused.Subscribe([&](bool p) { pauses.push_back(p); });
    loop.GetClock().SetTimescale(0.5f);
    // Subscribers get scaled time: 0.1 * 0.5 = 0.05.
    loop.Step(0.1f);
    loop.SetPaused(true);
    // The handlers write to local vectors while the events are static members of GameLoop, so the
    // subscriptions must not outlast this test.
    onUpdate.Reset();
    onPaused.Reset();
    ASSERT_EQ(deltas.size(), 1u);
    EXPECT_FLOAT_EQ(deltas[0], 0.05f);
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
}

TEST(YieldInstructions, CachedWaitsAreShared)
{
    // Compares addresses: equal durations have to give the very same object, not just an equal
    // one.
    EXPECT_EQ(&YieldInstructions::CachedWait(0.5f), &YieldInstructions::CachedWait(0.5f));
    EXPECT_NE(&YieldInstructions::CachedWait(0.5f), &YieldInstructions::CachedWait(0.25f));
    EXPECT_EQ(YieldInstructions::CachedWait(0.5f).seconds, 0.5f);
    EXPECT_EQ(&YieldInstructions::EndOfFrameWait(), &YieldInstructions::EndOfFrameWait());
}

TEST(GameState, TimescaleNeverNegative)
{
    GameState state;
    EXPECT_EQ(state.Timescale(), 1.0f);
    state.SetTimescale(-1.0f);
    EXPECT_EQ(state.Timescale(), 0.0f);
}

// Stands in for the real display and writes down each setting made, in order, so a test can
// compare the whole sequence of calls. Reading the screen size is not recorded.
struct FakeDisplay : IDisplaySettings {
    ScreenSize screen;
    std::vector<std::string> calls;
    void SetTargetFrameRate(int fps) override { calls.push_back("fps " + std::to_string(fps)); }
    void SetShadows(bool on) override { calls.push_back(std::string("shadows ") + (on ? "on" : "off")); }
    ScreenSize GetScreenSize() const override { return screen; }
    void SetResolution(int w, int h, bool full, int hz) override
    {
        calls.push_back("res " + std::to_string(w) + "x" + std::to_string(h) + (full ? " full " : " window ") +
                        std::to_string(hz));
    }
};

TEST(SystemManager, BatterySaverSwitchesRateShadowsAndResolution)
{
    struct Case {
        ScreenSize screen;
        bool saver;
        std::vector<std::string> expected;
    };
    // Screens taller than 1920 are scaled down to that height with their proportions kept: 1080 *
    // 1920 / 2400 = 864, and 1440 * 1920 / 3200 = 864. This happens with the saver on or off; the
    // saver decides the frame rate and the shadows.
    const Case cases[] = {
        {{1080, 2400}, true, {"fps 30", "shadows off", "res 864x1920 full 30"}},
        {{1080, 1920}, false, {"fps 60", "shadows on", "res 1080x1920 full 60"}},
        {{1440, 3200}, false, {"fps 60", "shadows on", "res 864x1920 full 60"}},
    };
    for (const Case& c : cases) {
        FakeDisplay display;
        display.screen = c.screen;
        engine::FrameLoop loop;
        engine::Scene scene(loop);
        auto& manager = scene.CreateNode("System").Add<SystemManager>(&display);
        // Creating the manager already applies the stored preference, so those calls are dropped
        // before the one under test.
        display.calls.clear();
        manager.SetBatterySaver(c.saver, true);
        EXPECT_EQ(display.calls, c.expected);
    }
}

TEST(SystemManager, AppliesTheStoredPreferenceOnCreation)
{
    engine::PreferenceStore store;
    store.SetInt(GameDataIds::BatterySaver, 1);
    FakeDisplay display;
    display.screen = {720, 1280};
    engine::FrameLoop loop;
    engine::Scene scene(loop);
    // Has to come after the scene, which starts on a store of its own, and before the manager,
    // which reads the preference as it is created.
    GameConfig::Use(store);
    // The hook is set while the component is being added, early enough for its start-up to call
    // it; the shaders come after the display settings.
    scene.CreateNode("System").AddWith<SystemManager>(
        [&display](SystemManager& m) { m.prepareShaders = [&display] { display.calls.push_back("shaders"); }; }, &display);
    EXPECT_EQ(display.calls, (std::vector<std::string>{"fps 30", "shadows off", "res 720x1280 full 30", "shaders"}));
}

TEST(GameConfig, BooleansAndTryReads)
{
    engine::PreferenceStore store;
    engine::FrameLoop loop;
    engine::Scene scene(loop);
    GameConfig::Use(store);
    GameConfig::SetInt("Two", 2);
    bool flag = true;
    // The key exists, so the default of true is not used, and a stored 2 does not count as true.
    EXPECT_FALSE(GameConfig::GetBool("Two", true));
    EXPECT_TRUE(GameConfig::TryGetBool("Two", flag));
    EXPECT_FALSE(flag);
    GameConfig::SetBool("On", true);
    EXPECT_TRUE(GameConfig::GetBool("On", false));
    EXPECT_TRUE(GameConfig::GetBool("Missing", true));
    EXPECT_FALSE(GameConfig::TryGetBool("Missing", flag));

    std::int32_t number = 7;
    EXPECT_FALSE(GameConfig::TryGetInt("Missing", number));
    // A failed try-read still overwrites its output, here 7 with 0. A caller that wants a default
    // of its own has to use the plain read, as below.
    EXPECT_EQ(number, 0);
    EXPECT_EQ(GameConfig::GetInt("Missing", 42), 42);
    std::string text = "x";
    EXPECT_FALSE(GameConfig::TryGetString("Missing", text));
    EXPECT_TRUE(text.empty());

    GameConfig::SetFloat(GameDataIds::MusicVolume, 0.25f);
    GameConfig::DeleteAll();
    EXPECT_FALSE(GameConfig::HasKey(GameDataIds::MusicVolume));
    EXPECT_EQ(GameConfig::GetFloat(GameDataIds::MusicVolume, 1.0f), 1.0f);
    EXPECT_FALSE(GameConfig::GetBool(GameDataIds::BatterySaver, false));
}

// Settings live with the scene: each starts on an empty store of its own, and with none running
// nothing is read or kept.
TEST(GameConfig, EachSceneStartsWithItsOwnStore)
{
    engine::PreferenceStore file;
    {
        engine::FrameLoop loop;
        engine::Scene scene(loop);
        // Goes to the scene's own store in memory. Only what is set after the switch to the other
        // store ends up there.
        GameConfig::SetInt("Unsaved", 1);
        EXPECT_EQ(GameConfig::GetInt("Unsaved", 0), 1);
        GameConfig::Use(file);
        GameConfig::SetInt("Kept", 2);
    }
    EXPECT_EQ(file.GetInt("Kept", 0), 2);
    // With the scene gone no store is in use: the write below is dropped and the read gives its
    // default.
    EXPECT_EQ(GameConfig::Store(), nullptr);
    GameConfig::SetInt("Nowhere", 3);
    EXPECT_EQ(GameConfig::GetInt("Nowhere", -1), -1);
    EXPECT_FALSE(GameConfig::HasKey("Kept"));

    engine::FrameLoop loop;
    engine::Scene scene(loop);
    EXPECT_FALSE(GameConfig::HasKey("Unsaved"));
    EXPECT_FALSE(GameConfig::HasKey("Kept")) << "a new scene starts in memory, not on the last one's file";
}

// A try-read says whether the key exists, whatever type it was stored with; the value is what a
// plain read of the asked type gives.
TEST(GameConfig, TryReadsOfAKeyStoredWithAnotherType)
{
    using Write = std::function<void()>;
    const std::pair<const char*, Write> writes[] = {
        {"int 1", [] { GameConfig::SetInt("Key", 1); }},
        {"float 1", [] { GameConfig::SetFloat("Key", 1.0f); }},
        {"text \"1\"", [] { GameConfig::SetString("Key", "1"); }},
    };
    // Each read starts from a value it must overwrite and reports "found:value".
    const auto report = [](bool found, const std::string& value) { return std::to_string(found) + ":" + value; };
    using Read = std::function<std::string()>;
    const std::pair<const char*, Read> reads[] = {
        {"int", [&] {
             std::int32_t v = 7;
             const bool found = GameConfig::TryGetInt("Key", v);
             return report(found, std::to_string(v));
         }},
        {"float", [&] {
             float v = 7.0f;
             const bool found = GameConfig::TryGetFloat("Key", v);
             // The cast makes the text "1" rather than "1.000000", so the floats fit the same
             // table of expected results.
             return report(found, std::to_string(static_cast<int>(v)));
         }},
        {"text", [&] {
             std::string v = "junk";
             const bool found = GameConfig::TryGetString("Key", v);
             return report(found, v);
         }},
        {"bool", [&] {
             bool v = true;
             const bool found = GameConfig::TryGetBool("Key", v);
             return report(found, std::to_string(v));
         }},
    };
    // Rows are the type written, columns the type read, both in the order of the arrays above. A
    // mismatch is still found but yields zero or empty text. A bool reads like an int: the int 1
    // is true, while the float 1 and the text "1" are false.
    const char* expected[3][4] = {
        {"1:1", "1:0", "1:", "1:1"},
        {"1:0", "1:1", "1:", "1:0"},
        {"1:0", "1:0", "1:1", "1:0"},
    };
    engine::PreferenceStore store;
    engine::FrameLoop loop;
    engine::Scene scene(loop);
    GameConfig::Use(store);
    for (std::size_t w = 0; w < std::size(writes); ++w) {
        for (std::size_t r = 0; r < std::size(reads); ++r) {
            // Clears the key so that a value left by the previous write under another type cannot
            // affect this read.
            store.DeleteAll();
            writes[w].second();
            EXPECT_EQ(reads[r].second(), expected[w][r]) << writes[w].first << " read as " << reads[r].first;
        }
    }
    store.DeleteAll();
    // Not found, and each output is reset from its starting value to zero, empty text or false.
    const char* missing[4] = {"0:0", "0:0", "0:", "0:0"};
    for (std::size_t r = 0; r < std::size(reads); ++r) {
        EXPECT_EQ(reads[r].second(), missing[r]) << "missing key read as " << reads[r].first;
    }
}

}  // namespace
}  // namespace tuko
