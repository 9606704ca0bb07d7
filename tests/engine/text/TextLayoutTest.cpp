/*
 * Checks what the text engine produces for a given string and settings: wrapped lines, glyph
 * positions and colours, link boxes, underlines and sprites. Every layout test goes through one
 * fixture, which starts from a 20-pixel font in a 400 by 300 rectangle; a test changes the
 * settings, lays out a string and inspects the result. The settings persist between calls within a
 * test, so later checks build on earlier changes. Expected positions follow from the rectangle,
 * while glyph widths depend on the installed font and are therefore only bounded.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/text/TextEngine.h"

using namespace tuko::engine;

namespace {

struct LayoutFixture : ::testing::Test {
    TextEngine engine;
    TextSettings settings;
    TextLayout layout;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a machine without the font
        // reports this message instead of a string of layout errors.
        ASSERT_TRUE(engine.Ready()) << "a sans-serif font must be installed (fonts-dejavu-core)";
        settings.fontSize = 20.0f;
        settings.rectSize = {400.0f, 300.0f};
    }
    // Returns the fixture's single layout, which the next call overwrites. Read what you need, or
    // copy it, before calling again.
    const TextLayout& Lay(const std::string& text)
    {
        engine.Layout(text, settings, layout);
        return layout;
    }
    // The right edge of the rightmost glyph box; 0 when there are no glyphs.
    float Right(const TextLayout& l) const
    {
        float r = 0.0f;
        for (const auto& g : l.glyphs) {
            r = std::max(r, g.max.x);
        }
        return r;
    }
};

}  // namespace

TEST_F(LayoutFixture, FindsTheSystemSansSerif)
{
    EXPECT_FALSE(engine.FontPath().empty());
    EXPECT_FALSE(TextEngine::FindFont("sans-serif").empty());
}

TEST_F(LayoutFixture, WrapsAtSpacesInsideTheRectangle)
{
    settings.rectSize = {120.0f, 300.0f};
    const auto& l = Lay("swap the tiles until every waterway flows");
    EXPECT_GE(l.lines.size(), 3u);
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, 120.0f + 0.5f);
    }
    for (std::size_t i = 1; i < l.lines.size(); ++i) {
        EXPECT_GT(l.lines[i].top, l.lines[i - 1].top);
    }
    EXPECT_LE(Right(l), 121.0f);
    // Without wrapping everything stays on one line.
    settings.wrap = false;
    EXPECT_EQ(Lay("swap the tiles until every waterway flows").lines.size(), 1u);
}

TEST_F(LayoutFixture, LineBreaksTypedOrEscaped)
{
    // The empty line between the two breaks counts too: one, two, nothing, four.
    EXPECT_EQ(Lay("one\ntwo\n\nfour").lines.size(), 4u);
    // The string holds a backslash followed by the letter n, not a newline character, and must
    // still break.
    EXPECT_EQ(Lay("one\\ntwo").lines.size(), 2u);
    EXPECT_EQ(Lay("").lines.size(), 1u);
    EXPECT_TRUE(Lay("").glyphs.empty());
}

TEST_F(LayoutFixture, AlignmentPlacesLinesAndBlock)
{
    settings.align = TextAlign::Right;
    EXPECT_NEAR(Right(Lay("Tuko")), 400.0f, 3.0f);
    settings.align = TextAlign::Center;
    const auto& centered = Lay("Tuko");
    // The middle of the line has to sit at half the rectangle's width, 400 / 2 = 200.
    EXPECT_NEAR(centered.lines[0].left + centered.lines[0].width * 0.5f, 200.0f, 0.5f);

    // <align> sets the lines it starts, the rest keeps the label's alignment.
    settings.align = TextAlign::Left;
    const auto& mixed = Lay("left\n<align=right>right</align>\nleft again");
    ASSERT_EQ(mixed.lines.size(), 3u);
    EXPECT_EQ(mixed.lines[0].align, TextAlign::Left);
    EXPECT_EQ(mixed.lines[1].align, TextAlign::Right);
    EXPECT_NEAR(mixed.lines[1].left + mixed.lines[1].width, 400.0f, 0.5f);
    EXPECT_EQ(mixed.lines[2].align, TextAlign::Left);

    settings.verticalAlign = VerticalAlign::Bottom;
    const auto& bottom = Lay("Tuko");
    // Tops grow downwards, so a line resting on the bottom edge has top + height = 300, and a
    // centred one has its middle at 150.
    EXPECT_NEAR(bottom.lines[0].top + bottom.lines[0].height, 300.0f, 1.0f);
    settings.verticalAlign = VerticalAlign::Middle;
    const auto& middle = Lay("Tuko");
    EXPECT_NEAR(middle.lines[0].top + middle.lines[0].height * 0.5f, 150.0f, 1.0f);
}

TEST_F(LayoutFixture, ColourRunsColourTheirGlyphs)
{
    settings.color = {1, 1, 1, 1};
    const auto& l = Lay("ab<color=#ff0000>cd</color>ef");
    // The tags themselves produce no glyphs, leaving the six letters a to f.
    ASSERT_EQ(l.glyphs.size(), 6u);
    const glm::vec4 red(1, 0, 0, 1);
    const bool tagged[] = {false, false, true, true, false, false};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(l.glyphs[i].tagged, tagged[i]) << i;
        EXPECT_EQ(l.glyphs[i].color, tagged[i] ? red : settings.color) << i;
    }
    // Glyphs march left to right.
    for (std::size_t i = 1; i < l.glyphs.size(); ++i) {
        EXPECT_GT(l.glyphs[i].min.x, l.glyphs[i - 1].min.x);
    }
}

TEST_F(LayoutFixture, LinksAreFoundUnderAPointOnEveryLineTheyCover)
{
    // Narrow enough to split the link, which then has one box per line, each carrying the full id.
    settings.rectSize = {140.0f, 300.0f};
    const auto& l = Lay("Read the <link=\"https://example.org/story\">whole long story here</link> now");
    ASSERT_GE(l.links.size(), 2u) << "the link wraps onto a second line";
    for (const auto& box : l.links) {
        EXPECT_EQ(box.id, "https://example.org/story");
        EXPECT_EQ(l.LinkAt((box.min + box.max) * 0.5f), "https://example.org/story");
    }
    // "Read" at the start is not part of the link.
    const auto& first = l.glyphs.front();
    EXPECT_FALSE(l.LinkAt((first.min + first.max) * 0.5f).has_value());
    EXPECT_FALSE(l.LinkAt({-5.0f, -5.0f}).has_value());
}

TEST_F(LayoutFixture, UnderlinesSizesAndSprites)
{
    const auto& underlined = Lay("a <u>word</u> b");
    ASSERT_EQ(underlined.underlines.size(), 1u);
    EXPECT_GT(underlined.underlines[0].max.x - underlined.underlines[0].min.x, 20.0f);

    // Kept as a number because the next call reuses the layout. Half the word at size 40 is enough
    // to raise the whole line, since 40 is twice the base size of 20.
    const float plain = Lay("Tuko").lines[0].height;
    EXPECT_GT(Lay("Tu<size=40>ko</size>").lines[0].height, plain * 1.5f);

    const auto& withSprite = Lay("a<sprite=2>b");
    ASSERT_EQ(withSprite.sprites.size(), 1u);
    EXPECT_EQ(withSprite.sprites[0].index, 2);
    // A sprite is as wide as the font size, and it is listed apart from the glyphs, so only a and
    // b are counted there.
    EXPECT_NEAR(withSprite.sprites[0].max.x - withSprite.sprites[0].min.x, 20.0f, 1e-4f);
    ASSERT_EQ(withSprite.glyphs.size(), 2u);
    EXPECT_GE(withSprite.glyphs[1].min.x, withSprite.sprites[0].max.x - 1.0f) << "the sprite takes room";
}

TEST_F(LayoutFixture, MalformedMarkupLaysOutAsItsCharacters)
{
    const auto& literal = Lay("<color=red>hi</b>");
    settings.richText = false;
    const auto& plain = TextLayout(Lay("<color=red>hi</b>"));
    EXPECT_EQ(literal.glyphs.size(), plain.glyphs.size());
    settings.richText = true;
    // Words longer than the rectangle overflow rather than vanish.
    settings.rectSize = {10.0f, 10.0f};
    EXPECT_EQ(Lay("unbreakable").glyphs.size(), 11u);
}

TEST_F(LayoutFixture, BoldUsesAHeavierFace)
{
    // The width stands in for the weight: the same word has to come out wider in the bold face.
    const float regular = Lay("Tuko").lines[0].width;
    const float bold = Lay("<b>Tuko</b>").lines[0].width;
    EXPECT_GT(bold, regular);
}
