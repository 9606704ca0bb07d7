/*
 * Drives a headless platform as a window system would and checks what listeners and the attached
 * FrameLoop receive. Injected focus, key, pointer, wheel and close events wait until PumpEvents,
 * which hands them to the subscribers and leaves state such as BackPressed and IsFullscreen to be
 * read afterwards. Screen size and inset changes need no pump. Link filtering and inset parsing
 * are checked both as free functions and through the platform's own calls.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/UrlPolicy.h"

using namespace tuko::engine;

TEST(UrlPolicy, OnlyPlainWebLinksOpen)
{
    struct Case {
        const char* url;
        bool openable;
    };
    const Case cases[] = {
        {"https://example.org/page?x=1#top", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"steam://run/1", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pw@example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"  https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
    }
}

TEST(UrlPolicy, PlatformRefusesAndLogsUnsafeLinks)
{
    HeadlessPlatform platform;
    log::Capture capture;
    EXPECT_TRUE(platform.OpenUrl("https://example.org"));
    EXPECT_FALSE(platform.OpenUrl("file:///home"));
    // ASSERT, since the next line indexes element 0. A count of one also shows that the refused
    // link was not recorded.
    ASSERT_EQ(platform.OpenedUrls().size(), 1u);
    EXPECT_EQ(platform.OpenedUrls()[0], "https://example.org");
    EXPECT_TRUE(capture.Contains("file:///home"));
}

TEST(SafeArea, ParsesInsetsAndRejectsEverythingElse)
{
    SafeAreaInsets insets;
    ASSERT_TRUE(ParseSafeAreaInsets("10,44,20,34", insets));
    // The order is left, top, right, bottom, as the rectangle test below confirms.
    EXPECT_EQ(insets, (SafeAreaInsets{10, 44, 20, 34}));
    // Exactly four unsigned whole numbers separated by bare commas pass; a sign, a fraction, a
    // space or a trailing comma each spoil the text.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "-1,0,0,0", "a,b,c,d", "1, 2,3,4", "1,2,3,4,", "1;2;3;4", "1.5,0,0,0"}) {
        EXPECT_FALSE(ParseSafeAreaInsets(bad, insets)) << bad;
    }
}

TEST(SafeArea, RectangleIsTheScreenLessTheInsetsWithOriginBottomLeft)
{
    HeadlessPlatform platform({540, 960});
    EXPECT_EQ(platform.SafeArea(), (PixelRect{0, 0, 540, 960}));
    platform.SetSafeAreaInsets({10, 44, 20, 34});
    // x is the left inset and y the bottom one. The width is 540 - 10 - 20 = 510 and the height
    // 960 - 44 - 34 = 882.
    EXPECT_EQ(platform.SafeArea(), (PixelRect{10, 34, 510, 882}));
    // Insets larger than the screen leave an empty area, never a negative one.
    platform.SetSafeAreaInsets({600, 0, 600, 0});
    // 540 - 600 - 600 would be -660, so the width has to be clamped to 0.
    EXPECT_EQ(platform.SafeArea().width, 0);
}

TEST(HeadlessPlatform, FocusPausesCloseQuitsBackLastsOneFrame)
{
    FrameLoop loop(0);
    HeadlessPlatform platform;
    platform.Attach(loop);
    std::vector<bool> pauses;
    const auto onPaused = loop.Paused.Subscribe([&](bool p) { pauses.push_back(p); });
    int backs = 0;
    const auto onBack = platform.Back.Subscribe([&] { ++backs; });

    platform.InjectFocus(false);
    platform.InjectKey(Key::Back);
    EXPECT_TRUE(pauses.empty()) << "events wait for the pump";
    platform.PumpEvents();
    EXPECT_EQ(pauses, std::vector<bool>{true});
    EXPECT_TRUE(platform.BackPressed());
    EXPECT_EQ(backs, 1);

    platform.InjectFocus(true);
    platform.PumpEvents();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    // The second pump carried no Back key, so the flag of the first one must be gone by now.
    EXPECT_FALSE(platform.BackPressed());
    // Checked before the close is injected, so that the later check can only be met by the close
    // itself.
    EXPECT_FALSE(loop.QuitRequested());

    platform.InjectClose();
    platform.PumpEvents();
    EXPECT_TRUE(loop.QuitRequested());
}

TEST(HeadlessPlatform, FullscreenKeyTogglesAndPointersCarryDeltas)
{
    HeadlessPlatform platform;
    std::vector<PointerEvent> events;
    const auto onPointer = platform.Pointer.Subscribe([&](const PointerEvent& e) { events.push_back(e); });
    platform.InjectKey(Key::Fullscreen);
    platform.InjectPointer(PointerAction::Press, {100, 200});
    platform.InjectPointer(PointerAction::Move, {130, 190});
    platform.InjectPointer(PointerAction::Release, {131, 190});
    platform.PumpEvents();
    EXPECT_TRUE(platform.IsFullscreen());
    ASSERT_EQ(events.size(), 3u);
    // A press has no earlier point to measure from, so its delta is zero. The move then gives (130
    // - 100, 190 - 200) = (30, -10), and the release is measured from the move, not from the
    // press.
    EXPECT_EQ(events[0].delta, glm::vec2(0.0f));
    EXPECT_EQ(events[1].delta, glm::vec2(30.0f, -10.0f));
    EXPECT_EQ(events[2].delta, glm::vec2(1.0f, 0.0f));
}

TEST(HeadlessPlatform, KeysCarryTheirShiftStateAndTheWheelItsPoint)
{
    HeadlessPlatform platform;
    std::vector<std::pair<Key, bool>> keys;
    // Shift is read inside the callback because it describes the key being delivered; after the
    // pump it has the state of the last key.
    const auto onKey = platform.KeyDown.Subscribe([&](Key key) { keys.emplace_back(key, platform.ShiftHeld()); });
    std::vector<std::pair<float, glm::vec2>> wheels;
    const auto onWheel = platform.Wheel.Subscribe([&](float notches, glm::vec2 at) { wheels.emplace_back(notches, at); });
    platform.InjectKey(Key::Tab, true);
    platform.InjectKey(Key::Tab);
    platform.InjectWheel(-1.5f, {20, 30});
    platform.PumpEvents();
    EXPECT_EQ(keys, (std::vector<std::pair<Key, bool>>{{Key::Tab, true}, {Key::Tab, false}}));
    EXPECT_FALSE(platform.ShiftHeld()) << "shift belongs to the key it came with";
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(wheels[0].first, -1.5f);
    EXPECT_EQ(wheels[0].second, glm::vec2(20, 30));
}

TEST(HeadlessPlatform, ResolutionChangesTheScreenAndTellsListeners)
{
    HeadlessPlatform platform({1080, 2400});
    glm::ivec2 told(0);
    const auto onResized = platform.Resized.Subscribe([&](glm::ivec2 s) { told = s; });
    // No pump follows, so listeners have to be told before SetResolution returns.
    platform.SetResolution(864, 1920, true, 30);
    EXPECT_EQ(platform.ScreenSize(), glm::ivec2(864, 1920));
    EXPECT_EQ(told, glm::ivec2(864, 1920));
    EXPECT_EQ(platform.RefreshRate(), 30);
}
