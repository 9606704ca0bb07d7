/*
 * Feeds made-up press, move and release events to the pointer dispatcher and checks which handlers
 * hear of them and in what order. Send() turns a screen position into an event, the dispatcher
 * finds what lies there, and a Recorder on the node logs the calls. Later tests put a slider, a
 * scroll view, a label with a link and a world canvas in the Recorder's place and check their
 * state instead. Positions are screen pixels with y up, equal to canvas units here, so expected
 * hits follow from element sizes.
 */
#include <gmock/gmock.h>

#include "CanvasFixture.h"
#include "engine/canvas/ScrollView.h"
#include "engine/render/Camera.h"
#include "engine/canvas/Slider.h"
#include "engine/text/TextEngine.h"

using namespace tuko::engine;

namespace {

// Records what reached it, in order.
struct Recorder : Cloneable<Recorder, PointerHandler> {
    // The mask names the kinds of event this handler takes. The dispatcher passes over it for
    // other kinds, which lets a test give clicks and drags to different nodes.
    explicit Recorder(std::uint32_t handles = PointerDown | PointerUp | PointerClick | PointerDrag)
        : Cloneable<Recorder, PointerHandler>(handles)
    {
    }
    std::vector<std::string> log;
    std::vector<PointerData> data;
    // Both lists grow together, so data[i] belongs to log[i], but only until a test clears log
    // alone.
    void Note(const char* what, const PointerData& d)
    {
        log.push_back(what);
        data.push_back(d);
    }
    void OnPointerDown(const PointerData& d) override { Note("down", d); }
    void OnPointerUp(const PointerData& d) override { Note("up", d); }
    void OnPointerClick(const PointerData& d) override { Note("click", d); }
    void OnBeginDrag(const PointerData& d) override { Note("begin", d); }
    void OnDrag(const PointerData& d) override { Note("drag", d); }
    void OnEndDrag(const PointerData& d) override { Note("end", d); }
};

using ::testing::ElementsAre;

struct PointerFixture : CanvasFixture {
    PointerDispatcher& dispatcher = scene.Service<PointerDispatcher>();
    glm::vec2 last{0.0f};

    // Works out delta from the position of the previous call, so a gesture must be sent in order.
    // That position is shared by all pointer ids, which suits one pointer at a time.
    void Send(PointerAction action, glm::vec2 at, int id = 0)
    {
        PointerEvent e;
        e.action = action;
        e.pointerId = id;
        e.position = at;
        // A press starts from rest: the jump from where the last gesture ended must not count as
        // movement.
        e.delta = action == PointerAction::Press ? glm::vec2(0.0f) : at - last;
        last = at;
        dispatcher.Process(e);
    }
    void Tap(glm::vec2 at)
    {
        Send(PointerAction::Press, at);
        Send(PointerAction::Release, at);
    }
};

}  // namespace

TEST_F(PointerFixture, TopMostElementIsHitFirst)
{
    Node& back = Element("Back", nullptr, {200, 200});
    back.Add<Image>();
    Node& front = Element("Front", nullptr, {50, 50});
    front.Add<Image>();
    Node& ghost = Element("Ghost", nullptr, {400, 300});
    // Covers the whole screen and is the last sibling, so it would head every result below if
    // raycastTarget did not take it out.
    ghost.Add<Image>().raycastTarget = false;
    Layout();
    EXPECT_THAT(dispatcher.RaycastAll({200, 150}), ElementsAre(&front, &back));
    // Back spans x 100 to 300 and Front only 175 to 225, so 120 meets Back alone.
    EXPECT_THAT(dispatcher.RaycastAll({120, 150}), ElementsAre(&back));
    // Reordering siblings changes what is on top.
    front.SetAsFirstSibling();
    EXPECT_THAT(dispatcher.RaycastAll({200, 150}), ElementsAre(&back, &front));
    // A group that lets rays through hides its children from hits.
    back.Add<AlphaGroup>().blocksRaycasts = false;
    EXPECT_THAT(dispatcher.RaycastAll({200, 150}), ElementsAre(&front));
}

// All three candidates lie under the screen centre, so the order of the result comes from sorting
// alone. The popup's sortingOrder of 5 puts its child before the one on the fixture's canvas, and
// the world hit follows both.
TEST_F(PointerFixture, HigherCanvasesComeFirstAndTheWorldLast)
{
    Node& low = Element("Low", nullptr, {100, 100});
    low.Add<Image>();
    Node& popupNode = scene.CreateNode("Popup");
    auto& popup = popupNode.Add<Canvas>();
    popup.sortingOrder = 5;
    Node& high = scene.CreateNode("High", &popupNode);
    high.Add<RectTransform>().sizeDelta = {100, 100};
    high.Add<Image>();
    Node& world = scene.CreateNode("Tile");
    dispatcher.AddWorldRaycaster([&](glm::vec2) { return std::optional<WorldHit>(WorldHit{&world, 5.0f}); });
    EXPECT_THAT(dispatcher.RaycastAll({200, 150}), ElementsAre(&high, &low, &world));
}

TEST_F(PointerFixture, PressAndReleaseWithoutADragIsAClick)
{
    Node& button = Element("Button", nullptr, {100, 60});
    button.Add<Image>();
    auto& rec = button.Add<Recorder>();
    Layout();
    Tap({200, 150});
    EXPECT_THAT(rec.log, ElementsAre("down", "up", "click"));

    // Jitter under the threshold still clicks.
    rec.log.clear();
    Send(PointerAction::Press, {200, 150});
    // The pointer is now about 5.8 px from the press (5 across, 3 up), below the 10 px at which a
    // drag begins.
    Send(PointerAction::Move, {205, 153});
    Send(PointerAction::Release, {205, 153});
    EXPECT_THAT(rec.log, ElementsAre("down", "up", "click"));

    // Releasing elsewhere is no click.
    rec.log.clear();
    Send(PointerAction::Press, {200, 150});
    // The button spans y 120 to 180, so the release at 350 is off it. No move was sent in between,
    // so no drag begins either, despite the distance.
    Send(PointerAction::Release, {200, 150 + 200});
    EXPECT_THAT(rec.log, ElementsAre("down", "up"));
}

TEST_F(PointerFixture, MovingPastTheThresholdDragsInsteadOfClicking)
{
    Node& area = Element("Area", nullptr, {300, 200});
    area.Add<Image>();
    auto& rec = area.Add<Recorder>();
    Layout();
    Send(PointerAction::Press, {200, 150});
    // Only 6 px from the press, so nothing is logged for this move.
    Send(PointerAction::Move, {206, 150});
    Send(PointerAction::Move, {212, 150});  // 12 px from the press: past 10
    Send(PointerAction::Move, {230, 140});
    Send(PointerAction::Release, {230, 140});
    // The move that crosses the threshold gives both "begin" and the first "drag". On release "up"
    // comes before "end", and there is no "click".
    EXPECT_THAT(rec.log, ElementsAre("down", "begin", "drag", "drag", "up", "end"));
    EXPECT_EQ(rec.data[1].pressPosition, glm::vec2(200, 150));
    // Index 3 is the second "drag": its delta runs from (212, 150) to (230, 140), the last step
    // and not the whole way from the press.
    EXPECT_EQ(rec.data[3].delta, glm::vec2(18, -10));
    EXPECT_EQ(rec.data[3].position, glm::vec2(230, 140));
    EXPECT_TRUE(rec.data[3].dragging);
}

TEST_F(PointerFixture, ClicksAndDragsFindTheNearestHandlerOfTheirKind)
{
    // A button inside a scrolling list: tapping clicks it, dragging it scrolls the list.
    Node& list = Element("List", nullptr, {300, 200});
    list.Add<Image>();
    // Each handler takes one kind only. The button is hit first in both gestures, so the drag has
    // to climb from it to the list.
    auto& scroller = list.Add<Recorder>(PointerDrag);
    Node& button = Element("Button", &list, {100, 50});
    button.Add<Image>();
    auto& clicker = button.Add<Recorder>(PointerClick);
    Layout();
    Tap({200, 150});
    EXPECT_THAT(clicker.log, ElementsAre("click"));
    EXPECT_TRUE(scroller.log.empty());
    Send(PointerAction::Press, {200, 150});
    Send(PointerAction::Move, {240, 150});
    Send(PointerAction::Release, {240, 150});
    // The log was not cleared, so the one "click" is still the tap's. The drag ends at x 240,
    // inside the button's 150 to 250, and yet adds no second click.
    EXPECT_THAT(clicker.log, ElementsAre("click"));
    EXPECT_THAT(scroller.log, ElementsAre("begin", "drag", "end"));
}

TEST_F(PointerFixture, WorldRaycasterReceivesWhatTheInterfaceDoesNotCover)
{
    Node& hud = Element("Hud", nullptr, {100, 50}, {0, 0}, {0, 1});
    hud.Add<Image>();
    Node& tile = scene.CreateNode("Tile");
    // The tile has no rectangle or image, so events can reach this handler only through the world
    // raycaster added below.
    auto& rec = tile.Add<Recorder>();
    glm::vec2 asked(0.0f);
    // The callback writes to a local of this test and must not be called after the test ends. The
    // token is what removes it again.
    const auto token = dispatcher.AddWorldRaycaster([&](glm::vec2 p) {
        asked = p;
        return std::optional<WorldHit>(WorldHit{&tile, 3.0f});
    });
    Layout();
    Tap({200, 150});
    EXPECT_EQ(asked, glm::vec2(200, 150));
    EXPECT_THAT(rec.log, ElementsAre("down", "up", "click"));
    rec.log.clear();
    // The hud is centred on the screen's top-left corner, so its visible part is x 0 to 50 and y
    // 275 to 300.
    Tap({5, 295});  // on the hud: the world never hears of it
    EXPECT_TRUE(rec.log.empty());
    dispatcher.RemoveWorldRaycaster(token);
    Tap({200, 150});
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(PointerFixture, DisabledDispatcherDropsEverythingAndForgetsPresses)
{
    Node& button = Element("Button", nullptr, {100, 60});
    button.Add<Image>();
    auto& rec = button.Add<Recorder>();
    Layout();
    Send(PointerAction::Press, {200, 150});
    // Disabling in mid-press discards the press without telling the handler, which is why no "up"
    // follows the "down".
    dispatcher.SetEnabled(false);
    Send(PointerAction::Release, {200, 150});
    Tap({200, 150});
    dispatcher.SetEnabled(true);
    Send(PointerAction::Release, {200, 150});  // the press from before is gone
    EXPECT_THAT(rec.log, ElementsAre("down"));
}

TEST_F(PointerFixture, DestroyedHandlerMidGestureIsLeftAlone)
{
    Node& button = Element("Button", nullptr, {100, 60});
    button.Add<Image>();
    button.Add<Recorder>();
    Layout();
    Send(PointerAction::Press, {200, 150});
    // The reference to the button is dead from here on. The next move goes 60 px, far enough to
    // begin a drag, so the dispatcher has to notice that the pressed handler is gone.
    scene.DestroyImmediate(button);
    Send(PointerAction::Move, {260, 150});
    Send(PointerAction::Release, {260, 150});
    // There is no handler left to ask: getting here without a crash is the result.
    SUCCEED();
}

TEST_F(PointerFixture, SliderFollowsThePointerAndCanBeSetQuietly)
{
    Node& bar = Element("Slider", nullptr, {200, 20});
    bar.Add<Image>();
    auto& slider = bar.Add<Slider>();
    Node& fill = Element("Fill", &bar, {0, 0});
    slider.fillRect = &Rect(fill);
    std::vector<float> told;
    const auto onValueChanged = slider.ValueChanged.Subscribe([&](float v) { told.push_back(v); });

    slider.SetValueWithoutNotify(0.3f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.3f);
    // The slider shows its value by moving the fill's right anchor, so 0.3 fills 30% of the bar.
    // This happens in the quiet setter too; only the event is left out.
    EXPECT_FLOAT_EQ(Rect(fill).anchorMax.x, 0.3f);
    EXPECT_TRUE(told.empty());
    slider.SetValue(1.7f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "clamped";
    slider.SetValue(1.0f);
    EXPECT_EQ(told, std::vector<float>{1.0f}) << "no event without a change";

    Layout();
    told.clear();
    Send(PointerAction::Press, {150, 150});  // the slider spans x 100..300
    // The press alone sets the value, with no drag needed: (150 - 100) / 200 = 0.25.
    EXPECT_FLOAT_EQ(slider.Value(), 0.25f);
    Send(PointerAction::Move, {250, 152});
    Send(PointerAction::Move, {400, 152});
    Send(PointerAction::Release, {400, 152});
    // The move to 250 gives 0.75, and 400 lies past the right end and clamps to 1. The release at
    // the same place changes nothing and so raises no event.
    EXPECT_EQ(told, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(PointerFixture, ScrollViewNormalizedPositionDragAndEdges)
{
    Node& viewportNode = Element("Scroll", nullptr, {400, 100});
    viewportNode.Add<Image>();
    auto& scroll = viewportNode.Add<ScrollView>();
    // Without inertia the content rests where the drag leaves it, so the position can be checked
    // right after the release.
    scroll.inertia = false;
    Node& content = Element("Content", &viewportNode, {1000, 100}, {0, 0}, {0, 0.5f});
    // With anchor and pivot both on the left edge, the anchored x is simply minus the distance
    // scrolled.
    Rect(content).pivot = {0, 0.5f};
    scroll.content = &Rect(content);
    scroll.viewport = &Rect(viewportNode);
    Layout();
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
    scroll.SetHorizontalNormalizedPosition(0.5f);
    // The content is 1000 wide in a view of 400, which leaves 600 to scroll; half of that is 300.
    EXPECT_FLOAT_EQ(Rect(content).AnchoredPosition().x, -300.0f);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.5f);
    scroll.SetHorizontalNormalizedPosition(3.0f);
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1.0f);

    // Dragging right by 120 px shows 120 units more of the left side.
    std::vector<float> told;
    const auto onValueChanged = scroll.ValueChanged.Subscribe([&](glm::vec2 v) { told.push_back(v.x); });
    Layout();
    Send(PointerAction::Press, {200, 150});
    Send(PointerAction::Move, {320, 150});
    Send(PointerAction::Release, {320, 150});
    // The whole 120 px count, including the part needed to pass the drag threshold: from 1.0 down
    // to 0.8.
    EXPECT_NEAR(scroll.HorizontalNormalizedPosition(), 1.0f - 120.0f / 600.0f, 1e-5f);
    ASSERT_FALSE(told.empty());
    // It stops at the left end however far it is pulled.
    Layout();
    Send(PointerAction::Press, {200, 150});
    Send(PointerAction::Move, {2000, 150});
    Send(PointerAction::Release, {2000, 150});
    EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.0f);
}

TEST_F(PointerFixture, LinksUnderThePointerAndLabelsLayOutOnlyWhenChanged)
{
    Node& text = Element("Text", nullptr, {300, 100});
    auto& label = text.Add<Label>();
    label.fontSize = 20.0f;
    label.SetText("Visit <link=\"https://example.org\">our page</link>");
    TextEngine& engine = scene.Service<TextEngine>();
    ASSERT_TRUE(engine.Ready());
    UiDrawList list;
    canvas.BuildDrawList(list);
    // The first build has laid the text out, so this count is the baseline for the checks that
    // follow.
    const auto after = engine.LayoutCount();
    for (int i = 0; i < 3; ++i) {
        list.Clear();
        canvas.BuildDrawList(list);
    }
    EXPECT_EQ(engine.LayoutCount(), after) << "nothing changed, nothing laid out";
    label.color = {1, 0, 0, 0.5f};  // fades do not need layout either
    canvas.BuildDrawList(list);
    EXPECT_EQ(engine.LayoutCount(), after);
    // A new width can change where lines break, so this does need one layout.
    Rect(text).sizeDelta = {200, 100};
    canvas.BuildDrawList(list);
    EXPECT_EQ(engine.LayoutCount(), after + 1);

    const TextLayout& layout = label.Layout();
    ASSERT_EQ(layout.links.size(), 1u);
    // Layout space is y down from the top-left; the rectangle's top-left is at screen (100, 200).
    const glm::vec2 mid = (layout.links[0].min + layout.links[0].max) * 0.5f;
    EXPECT_EQ(label.LinkAtScreenPoint({100 + mid.x, 200 - mid.y}), "https://example.org");
    // Just inside the top-left corner, where there is no link: the link starts only after "Visit
    // ".
    EXPECT_FALSE(label.LinkAtScreenPoint({101, 199}).has_value());
}

TEST_F(PointerFixture, WorldCanvasesAreHitThroughTheirEventCamera)
{
    Node& cameraNode = scene.CreateNode("Camera");
    auto& camera = cameraNode.Add<Camera>();
    Node& boardNode = scene.CreateNode("Board");
    boardNode.SetLocalPosition({0, 0, 10});
    auto& board = boardNode.Add<Canvas>();
    board.mode = CanvasMode::WorldSpace;
    Node& sign = scene.CreateNode("Sign", &boardNode);
    sign.Add<RectTransform>().sizeDelta = {2, 2};
    sign.Add<Image>();
    // The fixture's Layout() handles only the screen canvas, so this one is laid out by itself.
    board.UpdateLayout();
    EXPECT_TRUE(dispatcher.RaycastAll({200, 150}).empty()) << "no event camera, no hits";
    board.eventCamera = &camera;
    EXPECT_THAT(dispatcher.RaycastAll({200, 150}), ElementsAre(&sign));
    EXPECT_TRUE(dispatcher.RaycastAll({390, 150}).empty()) << "beside the sign";
}
