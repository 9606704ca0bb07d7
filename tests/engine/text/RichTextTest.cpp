/*
 * Tests the parser that cuts marked-up text into runs, each holding either text or a sprite number
 * together with its style. Style fields that no tag has set stay empty, and the second argument is
 * the base font size from which percentages are worked out. The tests look at single runs for
 * styling and at the runs joined back together where only the surviving text matters.
 */
#include <gtest/gtest.h>

#include "engine/text/RichText.h"

using namespace tuko::engine;

namespace {
std::string Joined(const std::vector<TextRun>& runs)
{
    std::string out;
    for (const auto& r : runs) {
        // A negative sprite number marks a text run, so sprite 0 is a valid sprite.
        out += r.sprite >= 0 ? "[sprite " + std::to_string(r.sprite) + "]" : r.text;
    }
    return out;
}
}  // namespace

TEST(RichText, TagsStyleTheirRunsAndNest)
{
    const auto runs = ParseRichText("Swap <color=#ffff00>two <b>tiles</b></color> <size=12>now</size><u>!</u>", 20.0f);
    // A new run starts wherever the style changes: "Swap ", "two ", "tiles", " ", "now" and "!".
    // The single space stands alone because it lies between two styled parts.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[0].text, "Swap ");
    EXPECT_FALSE(runs[0].style.color.has_value());
    EXPECT_EQ(runs[1].text, "two ");
    EXPECT_EQ(*runs[1].style.color, glm::vec4(1, 1, 0, 1));
    EXPECT_FALSE(runs[1].style.bold);
    EXPECT_EQ(runs[2].text, "tiles");
    EXPECT_TRUE(runs[2].style.bold);
    EXPECT_EQ(*runs[2].style.color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(runs[3].text, " ");
    EXPECT_FALSE(runs[3].style.color.has_value());
    EXPECT_EQ(*runs[4].style.size, 12.0f);
    EXPECT_TRUE(runs[5].style.underline);
}

TEST(RichText, ValuesInTheirUsualForms)
{
    struct Case {
        const char* markup;
        std::function<void(const RunStyle&)> check;
    };
    // 150% of the base size 20 is 30, the alpha digits 80 are 128 of 255, and the short form #0f0
    // doubles each digit. Tag names and alignment values may be in either case.
    const Case cases[] = {
        {"<color=#ff000080>x</color>", [](const RunStyle& s) { EXPECT_NEAR(s.color->a, 128.0f / 255.0f, 1e-6f); }},
        {"<color=#0f0>x</color>", [](const RunStyle& s) { EXPECT_EQ(*s.color, glm::vec4(0, 1, 0, 1)); }},
        {"<color=\"#0000ff\">x</color>", [](const RunStyle& s) { EXPECT_EQ(*s.color, glm::vec4(0, 0, 1, 1)); }},
        {"<size=150%>x</size>", [](const RunStyle& s) { EXPECT_FLOAT_EQ(*s.size, 30.0f); }},
        {"<link=\"https://a.b\">x</link>", [](const RunStyle& s) { EXPECT_EQ(s.link, "https://a.b"); }},
        {"<link=help>x</link>", [](const RunStyle& s) { EXPECT_EQ(s.link, "help"); }},
        {"<align=right>x</align>", [](const RunStyle& s) { EXPECT_EQ(*s.align, TextAlign::Right); }},
        {"<ALIGN=Center>x</ALIGN>", [](const RunStyle& s) { EXPECT_EQ(*s.align, TextAlign::Center); }},
    };
    for (const Case& c : cases) {
        const auto runs = ParseRichText(c.markup, 20.0f);
        // Stops before runs[0] is read if the markup gave no run.
        ASSERT_EQ(runs.size(), 1u) << c.markup;
        EXPECT_EQ(runs[0].text, "x") << c.markup;
        c.check(runs[0].style);
    }
}

TEST(RichText, SpritesAreRunsOfTheirOwn)
{
    const auto runs = ParseRichText("a<sprite=3>b<sprite index=12>", 20.0f);
    EXPECT_EQ(Joined(runs), "a[sprite 3]b[sprite 12]");
}

TEST(RichText, ClosingATagEndsOnlyThatKind)
{
    // Overlapping tags: </b> ends bold but the colour goes on.
    const auto runs = ParseRichText("<b>a<color=#ff0000>b</b>c</color>d", 20.0f);
    // The runs are a (bold), b (bold and red), c (red) and d (plain).
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_FALSE(runs[2].style.bold);
    EXPECT_TRUE(runs[2].style.color.has_value());
    EXPECT_FALSE(runs[3].style.color.has_value());
    // Unclosed tags simply last to the end.
    EXPECT_TRUE(ParseRichText("<u>open", 20.0f)[0].style.underline);
}

TEST(RichText, MalformedTagsStayAsTypedText)
{
    const char* cases[] = {
        "<color=red>x</color>",   // only #hex colours
        "<color=#12345>x",        // wrong length
        "</b>x",                  // nothing to close
        "<b x",                   // never closed
        "<unknown>x</unknown>",
        "<size=abc>x",
        "<size=0>x",
        "<size=-3>x",
        "<link=>x",
        "<align=middle>x",
        "<sprite=a>",
        "<b=1>x",
        "a < b > c",
        "<<b>>",
        "<>",
        "<",
    };
    for (const char* markup : cases) {
        const auto runs = ParseRichText(markup, 20.0f);
        std::string expected = markup;
        // The first < starts no valid tag and stays as text, <b> is consumed, and the last > is
        // left over, giving "<>".
        if (std::string(markup) == "<<b>>") {
            expected = "<>";  // the inner <b> is a real tag
        }
        // Compares the joined text, so it makes no difference into how many runs a rejected tag is
        // split.
        EXPECT_EQ(Joined(runs), expected) << markup;
    }
    EXPECT_EQ(StripRichText("<b>Tuko</b> says <color=#ffff00>hi</color>"), "Tuko says hi");
}
