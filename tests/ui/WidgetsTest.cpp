/*
 * Drives UI widgets in small scenes by stepping a frame loop by hand, then checks what they leave
 * behind: node transforms, recorded events, opened addresses and chosen clips. Two fixtures carry
 * the shared setup, one for buttons and toggles wired to an audio player, one for a picker laid
 * out on a canvas; the remaining tests build their own scene. Input is simulated by calling the
 * widgets' handlers directly, so raycasting takes no part and time passes only when a test steps
 * the loop. Expected numbers follow from the sizes, curves and durations set up beside them, so
 * changing a setup value means reworking the assertions that depend on it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioChannel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/AlphaGroup.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/LayoutGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollView.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "foundation/GameConfig.h"
#include "services/AudioEventIds.h"
#include "services/AudioEventPlayer.h"
#include "services/AudioEventPlayerSettings.h"
#include "TransitionProbe.h"
#include "ui/CategoryEntryLayoutGroup.h"
#include "ui/OpenHyperlinks.h"
#include "ui/UILayoutGroup.h"
#include "ui/UIScrollRectPicker.h"
#include "ui/UITouchListener.h"
#include "ui/UIToggle.h"

namespace tuko {
namespace {

using S = TransitionState;

// Buttons and toggles with the real audio player, silent, to see which sound a press asks for.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each id gets a clip object of its own, so comparing the pointer from LastSound with
        // FindClip tells a button press from a toggle press.
        for (const auto id : {AudioEventIds::ButtonPress, AudioEventIds::TogglePress}) {
            sounds.effectClipEntries.push_back({std::string(id), engine::AudioClip(std::string(id), 1000, 1, std::vector<float>(500, 0.1f))});
        }
        auto& player = scene.CreateNode("Audio").Add<AudioEventPlayer>();
        player.UseChannels(audio, 4);
        player.settings = &sounds;
        // A press nudges the button down and back: the curve rises to 1 and returns to 0.
        press = UIButtonSettings({0, -10, 0}, 0.8f, 0.2f,
            engine::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}));
    }

    template <class T>
    T& Make(const std::string& name)
    {
        engine::Node& node = scene.CreateNode(name);
        // The rest scale is 2 rather than 1, so a bounce that came back to a fixed scale of 1
        // would be caught.
        node.SetLocalScale(glm::vec3(2.0f));
        auto& image = scene.CreateNode("Icon", &node).Add<engine::Image>();
        auto& button = node.Add<T>();
        button.raycastable = &image;
        button.settings = &press;
        // One frame passes before the widget is handed over, so tests that add transition parts do
        // so after it.
        loop.Step(0.01f);
        return button;
    }
    // Buttons take presses only once fully shown; one without parts gets there at once.
    template <class T>
    T& MakeShown(const std::string& name)
    {
        T& button = Make<T>(name);
        button.Show(0);
        EXPECT_EQ(button.State(), S::ShowFinish);
        return button;
    }
    // The clip of the last effect played, or null.
    const engine::AudioClip* LastSound() const
    {
        // A negative channel index means that no effect has played yet, and it must be caught
        // before the cast, which would turn it into a huge index. Tests of ignored presses rely on
        // the null this gives.
        const AudioEventPlayer* player = AudioEventPlayer::Instance();
        const int last = player->LastEffectChannel();
        return last < 0 ? nullptr : player->effectChannels[static_cast<std::size_t>(last)]->Clip();
    }
    void Run(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame count. Without it a division that
        // lands just under 25 for 0.25 seconds would be cut to 24 frames, and the bounce would be
        // sampled too early.
        for (int frames = static_cast<int>(seconds / 0.01f + 0.5f); frames > 0; --frames) {
            loop.Step(0.01f);
        }
    }

    std::vector<std::string> log;  // outlives the scene
    engine::FrameLoop loop{1};
    // Members are destroyed in reverse order, so these settings and the press settings, which
    // components hold by address, must stay declared above the scene to outlive it.
    AudioEventPlayerSettings sounds;
    UIButtonSettings press;
    engine::Scene scene{loop};
    engine::AudioSystem audio{engine::AudioSettings{.silent = true}, &loop};
};

TEST_F(ButtonTest, TakesHitsOnlyWhileFullyShown)
{
    auto& button = Make<UIButton>("Play");
    auto& part = scene.CreateNode("Part", &button.GetNode()).Add<test::TransitionProbe>("part", log);
    // The probe ends its transition only when told to, which holds the button in its showing state
    // long enough to be checked. Without a part the button would be fully shown straight after
    // Show.
    button.transitionables.push_back(&part);
    EXPECT_FALSE(button.raycastable->raycastTarget);
    button.Show(0);
    EXPECT_FALSE(button.raycastable->raycastTarget);
    part.FinishTransition();
    EXPECT_EQ(button.State(), S::ShowFinish);
    EXPECT_TRUE(button.raycastable->raycastTarget);
    button.Hide(0);
    // Hits stop as soon as hiding begins; the probe has not finished its hide transition at this
    // point.
    EXPECT_FALSE(button.raycastable->raycastTarget);
}

// A press that reaches the button some other way than a pointer hit (code, a pointer captured
// before the hide began) is refused too, in every state but fully shown.
TEST_F(ButtonTest, TakesPressesOnlyWhileFullyShown)
{
    auto& button = Make<UIButton>("Play");
    auto& part = scene.CreateNode("Part", &button.GetNode()).Add<test::TransitionProbe>("part", log);
    button.transitionables.push_back(&part);
    int pressed = 0;
    const auto onPressed = button.Pressed.Subscribe([&] { ++pressed; });
    // The expected numbers are running totals, not presses per step: only the third step, with the
    // button fully shown, adds one, and the later steps must leave the total at 1. The order
    // matters, as each step starts from the state the one before it left.
    const std::pair<std::function<void()>, int> steps[] = {
        {[] {}, 0},                              // never shown
        {[&] { button.Show(0); }, 0},            // showing
        {[&] { part.FinishTransition(); }, 1},   // shown
        {[&] { button.Hide(0); }, 1},            // hiding
        {[&] { part.FinishTransition(); }, 1},   // hidden
    };
    for (const auto& [step, expected] : steps) {
        step();
        button.Click({});
        EXPECT_EQ(pressed, expected) << "in state " << static_cast<int>(button.State());
    }
}

TEST_F(ButtonTest, APressSoundsBouncesAndTellsOnce)
{
    auto& button = MakeShown<UIButton>("Play");
    int pressed = 0;
    const auto onPressed = button.Pressed.Subscribe([&] { ++pressed; });
    button.Click({});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(LastSound(), sounds.FindClip(AudioEventIds::ButtonPress));
    // The bounce lasts 0.2 seconds, so 0.1 puts the curve at its middle key, where it is 1 and the
    // press applies in full. The scale is then 0.8 itself, not 0.8 times the rest scale, which
    // would be 1.6, and the offset is the whole -10.
    Run(0.1f);  // the top of the bounce
    EXPECT_NEAR(button.GetNode().LocalScale().x, 0.8f, 0.02f);
    EXPECT_NEAR(button.GetNode().LocalPosition().y, -10.0f, 0.3f);

    // A second press restarts from rest rather than stacking.
    button.Click({});
    // Checked before another frame runs, so it is Click itself that puts the node back to its rest
    // scale. If the new bounce took the pressed 0.8 as its rest, the node would end there instead
    // of at 2.
    EXPECT_FLOAT_EQ(button.GetNode().LocalScale().x, 2.0f);
    // Slightly longer than the 0.2 second bounce, so the node has come to rest when it is
    // measured.
    Run(0.25f);
    EXPECT_NEAR(button.GetNode().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(button.GetNode().LocalPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(pressed, 2);
}

TEST_F(ButtonTest, ANonInteractableButtonIgnoresPresses)
{
    auto& button = MakeShown<UIButton>("Play");
    // Switched off after the button is fully shown, so the refusal below can't come from its
    // transition state.
    button.SetInteractable(false);
    int pressed = 0;
    const auto onPressed = button.Pressed.Subscribe([&] { ++pressed; });
    button.Click({});
    // This stops where a bounce would be at its peak, so one started by mistake would show in the
    // scale.
    Run(0.1f);
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(LastSound(), nullptr);
    EXPECT_FLOAT_EQ(button.GetNode().LocalScale().x, 2.0f);
}

TEST_F(ButtonTest, AToggleFlipsOnceWithItsOwnSound)
{
    auto on = std::make_shared<engine::Material>("On");
    auto off = std::make_shared<engine::Material>("Off");
    engine::Node& node = scene.CreateNode("Saver");
    auto& renderer = node.Add<engine::MeshRenderer>();
    auto& toggle = node.Add<UIToggle>();
    toggle.toggleRenderer = &renderer;
    toggle.enabledMaterial = on;
    toggle.disabledMaterial = off;
    loop.Step(0.01f);
    toggle.Show(0);
    // The toggle starts out false, and showing it is enough to put the matching material on the
    // renderer.
    EXPECT_EQ(renderer.SharedMaterial(), off);

    std::vector<bool> values;
    const auto onValueChanged = toggle.ValueChanged.Subscribe([&](bool v) { values.push_back(v); });
    toggle.Click({});
    EXPECT_TRUE(toggle.Value());
    EXPECT_EQ(renderer.SharedMaterial(), on);
    EXPECT_EQ(values, std::vector<bool>{true});
    EXPECT_EQ(LastSound(), sounds.FindClip(AudioEventIds::TogglePress));
    EXPECT_EQ(AudioEventPlayer::Instance()->LastEffectChannel(), 0) << "one sound, not two";

    // The second argument turns off the notification only. The value still changes and the
    // material follows it, while the recorded list stays at the single entry from the click.
    toggle.SetValue(false, false);  // from the preferences: no event
    EXPECT_EQ(renderer.SharedMaterial(), off);
    EXPECT_EQ(values.size(), 1u);
}

// A picker over five entries, laid out on a screen canvas.
class PickerTest : public ::testing::Test {
protected:
    // Builds a 300-wide view over a row of seven 60-wide children. The picker widens the two
    // paddings to (300 - 60) / 2 = 120, which makes the row 2 x 120 + 5 x 60 = 540 wide and leaves
    // 240 to scroll. Neighbouring entries are 60 apart, so each index is worth 0.25 of the
    // normalized position.
    void SetUp() override
    {
        engine::Node& root = scene.CreateNode("Canvas");
        root.Add<engine::RectTransform>();
        canvas = &root.Add<engine::Canvas>();
        engine::Node& view = scene.CreateNode("Picker", &root);
        view.Add<engine::RectTransform>().sizeDelta = {300, 60};
        scroll = &view.Add<engine::ScrollView>();
        engine::Node& contentNode = scene.CreateNode("Content", &view);
        auto& content = contentNode.Add<engine::RectTransform>();
        // Anchoring and pivoting at the left edge makes the row grow to the right as it is fitted
        // to its children.
        content.anchorMin = content.anchorMax = content.pivot = {0, 0.5f};
        auto& row = contentNode.Add<engine::HorizontalLayoutGroup>();
        row.fitToContent = true;
        scroll->content = &content;
        for (const char* name : {"LeftPadding", "A", "B", "C", "D", "E", "RightPadding"}) {
            engine::Node& entry = scene.CreateNode(name, &contentNode);
            entry.Add<engine::RectTransform>().sizeDelta = {60, 60};
            entry.Add<engine::LayoutElement>();
        }
        picker = &view.Add<UIScrollRectPicker>();
        onPicked = picker->IndexPicked.Subscribe([this](int i) { picked.push_back(i); });
        // The layout is computed before the first frame, so the picker starts with rects that
        // already have their sizes.
        canvas->UpdateLayout();
        for (int i = 0; i < 3; ++i) {  // past the picker's first-frame settling
            loop.Step(0.01f);
        }
    }
    // Stands in for a drag that ends at the given position, then runs 100 frames, one second, so
    // that the snap has finished before the caller looks.
    void Release(float at)
    {
        scroll->SetHorizontalNormalizedPosition(at);
        picker->OnEndDrag();
        for (int i = 0; i < 100; ++i) {
            loop.Step(0.01f);
        }
    }

    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::Canvas* canvas = nullptr;
    engine::ScrollView* scroll = nullptr;
    UIScrollRectPicker* picker = nullptr;
    std::vector<int> picked;
    // Declared last and so destroyed first, while the scene and the vector its callback writes to
    // still exist.
    engine::Subscription onPicked;
};

TEST(UIScrollRectPicker, RoundsHalfwayToTheEvenNeighbour)
{
    struct Case {
        float value;
        float rounded;
    };
    // Halves are where this differs from std::round, which would take 2.5 to 3 and 0.5 to 1. The
    // -0.5 case passes for either sign of zero, since 0 and -0 compare equal.
    for (const Case c : {Case{2.4f, 2}, Case{2.5f, 2}, Case{2.6f, 3}, Case{3.5f, 4}, Case{0.5f, 0}, Case{-0.5f, 0},
             Case{-1.5f, -2}, Case{1.0f, 1}}) {
        EXPECT_EQ(UIScrollRectPicker::RoundHalfToEven(c.value), c.rounded) << c.value;
    }
}

TEST_F(PickerTest, ReleasesSnapToTheNearestEntryAndReportNewIndicesOnly)
{
    // The paddings are children of the content too, but they don't count as entries.
    ASSERT_EQ(picker->EntryCount(), 5);
    // The paddings let the first and last entries reach the centre of the 300-wide view.
    EXPECT_FLOAT_EQ(scene.Find("Canvas/Picker/Content/LeftPadding")->Get<engine::LayoutElement>()->minWidth, 120.0f);

    struct Case {
        float releasedAt;
        float snapsTo;
        std::vector<int> picked;
    };
    // The position times 4 gives the index before rounding: 0.6 gives 2.4 and so 2, 0.625 gives
    // 2.5 and so the even 2, 0.875 gives 3.5 and so 4, 0.1 gives 0.4 and so 0. The picked lists
    // build up from case to case, so the order counts: the second and last releases land on the
    // index already chosen and add nothing.
    for (const Case& c : {Case{0.6f, 0.5f, {2}}, Case{0.625f, 0.5f, {2}}, Case{0.875f, 1.0f, {2, 4}},
             Case{0.1f, 0.0f, {2, 4, 0}}, Case{0.02f, 0.0f, {2, 4, 0}}}) {
        SCOPED_TRACE(c.releasedAt);
        Release(c.releasedAt);
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.snapsTo, 1e-3f);
        EXPECT_EQ(picked, c.picked);
    }
}

TEST_F(PickerTest, SettingAnIndexMovesAtOnceAndAnimatingEasesThere)
{
    picker->SetPositionToIndex(3);
    // Five entries make four gaps, so index 3 lies at 3 / 4; no frame is needed for it to take
    // effect.
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.75f, 1e-4f);
    bool arrived = false;
    picker->AnimatePositionToIndex(1, [&] { arrived = true; });
    // One step is enough to leave 0.75 but not to reach 0.25, which tells easing from a jump.
    loop.Step(0.1f);
    const float mid = scroll->HorizontalNormalizedPosition();
    EXPECT_LT(mid, 0.75f);
    EXPECT_GT(mid, 0.25f);
    for (int i = 0; i < 10; ++i) {
        loop.Step(0.1f);
    }
    EXPECT_TRUE(arrived);
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.25f, 1e-4f);
    EXPECT_TRUE(picked.empty()) << "code moves raise no events";
}

TEST(UILayoutGroup, EntriesSinkAndTiltTowardsTheEdges)
{
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::Node& view = scene.CreateNode("View");
    view.Add<engine::RectTransform>().sizeDelta = {200, 100};
    engine::Node& listNode = scene.CreateNode("List", &view);
    listNode.Add<engine::RectTransform>();
    // The 30 is the greatest depth and the 10 the greatest tilt in degrees, both scaled by the
    // curve's value for an entry's place in the view.
    UILayoutGroupSettings sinking(engine::AnimationCurve::Linear(), 30.0f, 10.0f);
    auto& list = listNode.Add<CategoryEntryLayoutGroup>();
    list.settings = &sinking;
    list.raycastTargetThreshold = 0.5f;
    list.labelAlphaMultiplier = 0.8f;
    std::vector<engine::RectTransform*> entries;
    // In a view 100 high these heights place the entries at t = 25 / 100 = 0.25 and t = 75 / 100 =
    // 0.75, one on either side of the middle and of the raycast threshold.
    for (const float y : {-25.0f, -75.0f}) {
        engine::Node& entry = scene.CreateNode("Entry", &listNode);
        auto& rect = entry.Add<engine::RectTransform>();
        rect.SetAnchoredPosition({0, y});
        scene.CreateNode("Icon", &entry).Add<engine::Image>();
        scene.CreateNode("Name", &entry).Add<engine::Label>();
        entries.push_back(&rect);
    }
    loop.Step(0.01f);  // the list sinks its entries every frame

    // t = 0.25 tilts forwards by 10 x b, t = 0.75 backwards; b = t on a linear curve.
    const auto tilt = [](const engine::RectTransform* r) { return std::remainder(r->GetNode().LocalEulerAngles().x, 360.0f); };
    // The remainder folds the angle into the range from -180 to 180, so a backward tilt that is
    // read back as 352.5 compares as -7.5.
    EXPECT_NEAR(tilt(entries[0]), 2.5f, 1e-3f);
    EXPECT_NEAR(tilt(entries[1]), -7.5f, 1e-3f);
    // The depth is 30 x b, so 30 x 0.25 = 7.5 here and 30 x 0.75 = 22.5 for the lower entry.
    EXPECT_NEAR(entries[0]->AnchoredPosition3D().z, 7.5f, 1e-4f);
    EXPECT_NEAR(entries[1]->AnchoredPosition3D().z, 22.5f, 1e-4f);
    EXPECT_NEAR(entries[0]->AnchoredPosition3D().y, -25.0f, 1e-4f);

    const auto* top = list.Data(*entries[0]);
    const auto* bottom = list.Data(*entries[1]);
    ASSERT_TRUE(top && bottom);
    // Only an entry whose value stays under the threshold of 0.5 takes hits: 0.25 does, 0.75
    // doesn't.
    EXPECT_TRUE(top->Images[0]->raycastTarget);
    EXPECT_FALSE(bottom->Images[0]->raycastTarget);
    // The label fades with depth: 1 - 0.8 x 0.25 = 0.8 here and 1 - 0.8 x 0.75 = 0.4 for the lower
    // entry.
    EXPECT_NEAR(top->Labels[0]->Alpha(), 1.0f - 0.8f * 0.25f, 1e-5f);
    EXPECT_NEAR(bottom->Labels[0]->Alpha(), 1.0f - 0.8f * 0.75f, 1e-5f);
}

TEST(UITouchListener, EditorEventsRunBeforeCodeEvents)
{
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    auto& listener = scene.CreateNode("Board").Add<UITouchListener>();
    std::vector<std::string> calls;
    const auto editorPress = listener.onPress.Subscribe([&](const engine::PointerData&) { calls.push_back("editor press"); });
    const auto codePress = listener.Press.Subscribe([&](const engine::PointerData& d) { calls.push_back("press " + std::to_string(d.pointerId)); });
    const auto editorDragEnd = listener.onDragEnd.Subscribe([&](const engine::PointerData&) { calls.push_back("editor end"); });
    const auto codeDragEnd = listener.DragEnd.Subscribe([&](const engine::PointerData&) { calls.push_back("end"); });
    engine::PointerData data;
    data.pointerId = 3;
    // The lower-case and upper-case members are separate events, so the order recorded comes from
    // the listener and not from the order of subscribing. A click is what raises the press pair.
    listener.OnPointerClick(data);
    listener.OnEndDrag(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"editor press", "press 3", "editor end", "end"}));
}

TEST(OpenHyperlinks, OnlyWebLinksReachTheBrowser)
{
    engine::FrameLoop loop{1};
    engine::Scene scene{loop};
    engine::HeadlessPlatform platform;
    engine::Node& root = scene.CreateNode("Canvas");
    root.Add<engine::RectTransform>();
    auto& canvas = root.Add<engine::Canvas>();
    engine::Node& textNode = scene.CreateNode("Policy", &root);
    auto& rect = textNode.Add<engine::RectTransform>();
    // Anchors and pivot at the top left pin the text to that corner of the screen, which is where
    // the click below is aimed.
    rect.anchorMin = {0, 1};
    rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.sizeDelta = {400, 100};
    auto& label = textNode.Add<engine::Label>();
    auto& links = textNode.Add<OpenHyperlinks>();
    links.label = &label;
    links.platform = &platform;
    // The label's rect has to be laid out before a click position can be matched to its letters.
    canvas.UpdateLayout();

    engine::PointerData click;
    click.position = {10, 960 - 12};  // on the first letters, top left of the screen
    for (const char* target : {"https://tuko.example/privacy", "javascript:alert(1)", "file:///etc/passwd"}) {
        label.SetText(std::string("<link=\"") + target + "\">Privacy Policy</link>");
        // A fresh capture for each target keeps one refusal's message from counting for the next.
        engine::log::Capture capture;
        links.OnPointerClick(click);
        if (std::string(target).starts_with("https")) {
            EXPECT_FALSE(capture.Contains("not opening"));
        } else {
            EXPECT_TRUE(capture.Contains("not opening")) << target;
        }
    }
    // The list covers all three clicks, so it also shows that the refused targets never got as far
    // as the platform.
    EXPECT_EQ(platform.OpenedUrls(), std::vector<std::string>{"https://tuko.example/privacy"});

    // A click beside the text opens nothing.
    click.position = {390, 960 - 90};
    links.OnPointerClick(click);
    EXPECT_EQ(platform.OpenedUrls().size(), 1u);
}

}  // namespace
}  // namespace tuko
