/*
 * Checks where the canvas puts rectangles and what it draws. The first tests work out positions
 * from anchors, pivots and sizes, and a tween then moves an anchored position. The group tests let
 * a parent arrange its children, and the last ones build a draw list and read its vertices for
 * alpha and clipping. Layout() or a draw list build comes after the set-up, and expected numbers
 * are written as sums where they have several parts.
 */
#include <gmock/gmock.h>

#include "CanvasFixture.h"
#include "engine/canvas/CanvasTweens.h"
#include "engine/canvas/LayoutGroup.h"

using namespace tuko::engine;

TEST_F(CanvasFixture, AnchorsPivotAndSizeDeltaPlaceRectangles)
{
    Node& panel = Element("Panel", nullptr, {200, 100});
    // The first five vectors are set on the rectangle; size and localPosition are what the layout
    // must make of them. The size is the parent's size times the anchor span, plus sizeDelta: for
    // "stretch" 200 - 20 by 100 - 20.
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        glm::vec2 size, localPosition;
    };
    const Case cases[] = {
        // Centred: the pivot sits on the parent's centre plus the offset.
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 20}, {10, 5}, {40, 20}, {10, 5}},
        // Top-left corner, pivot top-left: y grows downwards into negatives.
        {"top left", {0, 1}, {0, 1}, {0, 1}, {40, 20}, {10, -10}, {40, 20}, {-90, 40}},
        // Stretched with 10 units of margin on every side.
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {180, 80}, {0, 0}},
        // Bottom strip, full width.
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 0}, {200, 30}, {0, -50}},
    };
    for (const Case& c : cases) {
        Node& child = scene.CreateNode(c.name, &panel);
        auto& rect = child.Add<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.SetAnchoredPosition(c.anchored);
        Layout();
        EXPECT_EQ(rect.Size(), c.size) << c.name;
        EXPECT_EQ(glm::vec2(child.LocalPosition()), c.localPosition) << c.name;
        // Layout must leave the input as it was, or repeated layouts would make the rectangle
        // drift.
        EXPECT_EQ(rect.AnchoredPosition(), c.anchored) << c.name;
    }
}

TEST_F(CanvasFixture, ScreenCanvasFollowsTheScreenAndItsScale)
{
    Layout();
    EXPECT_EQ(Rect(canvasNode).Size(), glm::vec2(400, 300));
    canvas.scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // Both axes give the same ratio, 400 / 200 and 300 / 150, so the scale is 2 whichever axis
    // counts.
    canvas.referenceResolution = {200, 150};
    Layout();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    EXPECT_EQ(Rect(canvasNode).Size(), glm::vec2(200, 150));
    // A point in a corner element lands on the matching screen pixel.
    Node& corner = Element("Corner", nullptr, {10, 10}, {5, 5}, {0, 0});
    Layout();
    const glm::vec4 p = canvas.LocalToOutput(corner) * glm::vec4(0, 0, 0, 1);
    // 5 units from the bottom-left corner, times the scale of 2.
    EXPECT_FLOAT_EQ(p.x, 10.0f);
    EXPECT_FLOAT_EQ(p.y, 10.0f);
}

TEST_F(CanvasFixture, MovingTheNodeMovesTheAnchoredPositionAndResizingKeepsIt)
{
    Node& panel = Element("Panel", nullptr, {200, 100});
    Node& child = Element("Child", &panel, {20, 20}, {30, 0}, {1, 0.5f});
    Layout();
    // The right edge is 100 from the panel's centre, plus the offset of 30.
    EXPECT_EQ(child.LocalPosition(), glm::vec3(130, 0, 0));
    child.SetLocalPosition({120, 10, 4});  // as a tween would
    // The anchored position follows at once, with no layout in between: 120 - 100 = 20. Depth
    // passes through unchanged.
    EXPECT_EQ(Rect(child).AnchoredPosition3D(), glm::vec3(20, 10, 4));
    Rect(panel).sizeDelta = {300, 100};
    Layout();
    // The right edge is now at 150, and 150 + 20 = 170.
    EXPECT_EQ(child.LocalPosition(), glm::vec3(170, 10, 4)) << "still 20 from the right edge";
}

TEST_F(CanvasFixture, AnchorTweenMovesTheAnchoredPosition)
{
    Node& child = Element("Child", nullptr, {20, 20}, {0, 0});
    // Linear easing makes half the time half the way, which the check after 0.5 s relies on.
    AnchorPosTo(Rect(child), {100, -40}, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 5; ++i) {
        loop.Step(0.1f);
    }
    EXPECT_NEAR(Rect(child).AnchoredPosition().x, 50.0f, 1e-3f);
    EXPECT_NEAR(Rect(child).AnchoredPosition().y, -20.0f, 1e-3f);
    // Six steps, not five, take the time to 1.1 s, clearly past the end whatever rounding the
    // steps add. The tween must then rest exactly on its target.
    for (int i = 0; i < 6; ++i) {
        loop.Step(0.1f);
    }
    EXPECT_EQ(Rect(child).AnchoredPosition(), glm::vec2(100, -40));
}

TEST_F(CanvasFixture, VerticalGroupStacksChildrenWithPaddingAndSpacing)
{
    Node& list = Element("List", nullptr, {200, 300});
    auto& group = list.Add<VerticalLayoutGroup>();
    group.padding = {10, 10, 5, 5};
    group.spacing = 4;
    group.controlChildCrossSize = true;
    Node& a = Element("A", &list, {50, 20});
    Node& hidden = Element("Hidden", &list, {50, 1000});
    // An inactive child takes neither its height nor a gap, or B would land more than 1000 units
    // lower.
    hidden.SetActive(false);
    Node& b = Element("B", &list, {50, 30});
    b.SetLocalPosition({0, 0, 7});  // sunk in depth: the group keeps it
    Layout();
    // Positions are those of the child's centre, measured from the list's top-left corner. The
    // width is 200 less 10 of padding on each side, so half of it is 90.
    EXPECT_EQ(Rect(a).AnchoredPosition3D(), glm::vec3(10 + 90, -(5 + 10), 0));
    EXPECT_EQ(Rect(b).AnchoredPosition3D(), glm::vec3(100, -(5 + 20 + 4 + 15), 7));
    EXPECT_EQ(Rect(a).Size(), glm::vec2(180, 20)) << "stretched across";
}

TEST_F(CanvasFixture, HorizontalGroupHonoursMinimumWidthsAndFitsItsContent)
{
    Node& content = Element("Content", nullptr, {10, 50}, {0, 0}, {0, 1});
    Rect(content).pivot = {0, 1};
    auto& group = content.Add<HorizontalLayoutGroup>();
    group.spacing = 10;
    group.fitToContent = true;
    Node& pad = Element("Pad", &content, {0, 50});
    // The node's own width is 0, so the minimum decides.
    pad.Add<LayoutElement>().minWidth = 120;
    Node& entry = Element("Entry", &content, {60, 50});
    Node& ignored = Element("Ignored", &content, {999, 50});
    ignored.Add<LayoutElement>().ignoreLayout = true;
    Layout();
    EXPECT_FLOAT_EQ(Rect(pad).Size().x, 120.0f);
    EXPECT_FLOAT_EQ(Rect(entry).AnchoredPosition().x, 120 + 10 + 30);
    // Replaces the starting width of 10. The ignored child adds neither its 999 nor a second gap.
    EXPECT_FLOAT_EQ(Rect(content).Size().x, 120 + 10 + 60);
    EXPECT_FLOAT_EQ(group.ContentLength(), 190.0f);
}

TEST_F(CanvasFixture, AlphaGroupsMultiplyIntoTheDrawnColours)
{
    Node& outer = Element("Outer", nullptr, {100, 100});
    outer.Add<AlphaGroup>().alpha = 0.5f;
    Node& inner = Element("Inner", &outer, {50, 50});
    inner.Add<AlphaGroup>().alpha = 0.5f;
    auto& image = inner.Add<Image>();
    image.color = {1, 0, 0, 0.8f};
    UiDrawList list;
    canvas.BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // Both groups count: 0.5 * 0.5 = 0.25, times the image's own 0.8 gives 0.2.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.8f * 0.25f);
    // A group that ignores its parents starts over.
    inner.Get<AlphaGroup>()->ignoreParentGroups = true;
    list.Clear();
    canvas.BuildDrawList(list);
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.8f * 0.5f);
    // Invisible groups draw nothing at all.
    outer.Get<AlphaGroup>()->alpha = 0.0f;
    list.Clear();
    canvas.BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
}

TEST_F(CanvasFixture, MasksClipWhatTheyHold)
{
    Node& viewport = Element("Viewport", nullptr, {100, 100});
    viewport.Add<RectMask>();
    Box("Wide", &viewport, {300, 20});
    UiDrawList list;
    canvas.BuildDrawList(list);
    // Still one quad: the mask cuts the vertices themselves, so the clipping shows in their
    // positions.
    ASSERT_EQ(list.vertices.size(), 4u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : list.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // Unclipped, the box would span x 50 to 350; the mask around 200 leaves 150 to 250.
    EXPECT_FLOAT_EQ(minX, 150.0f);
    EXPECT_FLOAT_EQ(maxX, 250.0f);
}
