#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace tuko::engine {

enum class TextAlign : std::uint8_t { Left, Center, Right };

// What a run of text looks like. Unset fields fall back to the label's own settings.
struct RunStyle {
    std::optional<glm::vec4> color;
    std::optional<float> size;      // pixels
    std::optional<TextAlign> align; // applies to the lines that start inside the run
    bool bold = false;
    bool underline = false;
    std::string link;               // empty: not a link
};

// A piece of text in one style, or an inline sprite (sprite >= 0, text empty).
struct TextRun {
    std::string text;
    RunStyle style;
    int sprite = -1;
};

// Splits markup into styled runs. Tags: <color=#rgb|#rrggbb|#rrggbbaa>, <size=N> or <size=N%>,
// <b>, <u>, <link="id"> (or <link=id>), <align=left|center|right>, <sprite=N> (or
// <sprite index=N>), each closed by </name>; they nest. Anything that is not a well-formed
// tag, including a closing tag with nothing open, stays in the text as typed.
std::vector<TextRun> ParseRichText(std::string_view markup, float baseSize);

// The same text with every recognised tag removed (what a player reads).
std::string StripRichText(std::string_view markup);

}  // namespace tuko::engine
