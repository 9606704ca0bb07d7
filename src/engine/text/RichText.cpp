/*
 * Turns markup into a flat list of styled runs. ParseRichText scans from one '<' to the next,
 * hands what stands between the brackets to ParseTag, and either changes the current style or
 * keeps the characters as text. An opening tag saves the style on a stack for its kind, and the
 * matching closing tag restores that one field from it. Nothing is reported as an error: whatever
 * ParseTag turns down ends up in the output as typed. StripRichText runs the same parser and joins
 * the text of the runs.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tuko::engine {

namespace {

// The values index the stacks in ParseRichText, whose array has one slot for each; a new kind
// needs a larger array.
enum class Tag { Color, Size, Bold, Underline, Link, Align, Sprite };

struct Parsed {
    Tag tag;
    bool closing = false;
    RunStyle change;  // for opening tags: the field it sets
    int sprite = -1;
};

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) {
        // tolower and isspace are undefined for negative values other than EOF, which plain char
        // can give for UTF-8 bytes, hence the cast.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// Trims outside the quotes but keeps spaces inside them. The quotes must match, and the length
// check stops a lone quote from counting as both ends.
std::string_view Unquote(std::string_view s)
{
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        return s.substr(1, s.size() - 2);
    }
    return s;
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Takes 3, 4, 6 or 8 hex digits after '#'; without alpha digits the colour stays opaque, from the
// initial 1.0.
std::optional<glm::vec4> ParseColor(std::string_view v)
{
    v = Unquote(v);
    if (v.empty() || v.front() != '#') {
        return std::nullopt;
    }
    v.remove_prefix(1);
    std::vector<int> d;
    for (const char c : v) {
        const int h = Hex(c);
        if (h < 0) {
            return std::nullopt;
        }
        d.push_back(h);
    }
    glm::vec4 out(1.0f);
    if (d.size() == 3 || d.size() == 4) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            // A single digit stands for itself doubled: f gives 15 * 17 = 255, and 8 gives 136,
            // the same as 88.
            out[static_cast<int>(i)] = static_cast<float>(d[i] * 17) / 255.0f;
        }
    } else if (d.size() == 6 || d.size() == 8) {
        for (std::size_t i = 0; i < d.size() / 2; ++i) {
            out[static_cast<int>(i)] = static_cast<float>(d[i * 2] * 16 + d[i * 2 + 1]) / 255.0f;
        }
    } else {
        return std::nullopt;
    }
    return out;
}

std::optional<float> ParseNumber(std::string_view v)
{
    v = Unquote(v);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The whole text has to be consumed, so 12px is refused. Writing the test as a negated >= also
    // turns away NaN.
    if (ec != std::errc() || end != v.data() + v.size() || !(value >= 0.0f)) {
        return std::nullopt;
    }
    return value;
}

// Reads the inside of <...>; nothing when it is not one of our tags.
std::optional<Parsed> ParseTag(std::string_view inside, float currentSize)
{
    // "a < b" is a comparison, not a tag: names follow the bracket (or slash) directly.
    Parsed p{};
    if (!inside.empty() && inside.front() == '/') {
        p.closing = true;
        inside.remove_prefix(1);
    }
    if (inside.empty() || std::isspace(static_cast<unsigned char>(inside.front()))) {
        return std::nullopt;
    }
    inside = Trim(inside);
    const std::size_t eq = inside.find('=');
    const std::size_t space = inside.find(' ');
    // npos is the largest value, so min picks whichever comes first, and with neither present the
    // name takes the whole text.
    std::size_t nameEnd = std::min(eq, space);
    const std::string name = Lower(Trim(inside.substr(0, nameEnd)));
    std::string_view value = eq == std::string_view::npos ? std::string_view{} : inside.substr(eq + 1);
    const bool hasValue = eq != std::string_view::npos;

    if (name == "color") {
        p.tag = Tag::Color;
    } else if (name == "size") {
        p.tag = Tag::Size;
    } else if (name == "b") {
        p.tag = Tag::Bold;
    } else if (name == "u") {
        p.tag = Tag::Underline;
    } else if (name == "link") {
        p.tag = Tag::Link;
    } else if (name == "align") {
        p.tag = Tag::Align;
    } else if (name == "sprite") {
        p.tag = Tag::Sprite;
    } else {
        return std::nullopt;
    }
    if (p.closing) {
        // Closing tags carry nothing else; a sprite has none.
        if (nameEnd != std::string_view::npos && !Trim(inside.substr(nameEnd)).empty()) {
            return std::nullopt;
        }
        return p.tag == Tag::Sprite ? std::nullopt : std::optional<Parsed>(p);
    }
    // Bold and underline must come without a value and the other kinds must have one, so b=1 and a
    // bare size are both refused.
    if ((p.tag == Tag::Bold || p.tag == Tag::Underline) != !hasValue) {
        return std::nullopt;
    }
    if (!hasValue && nameEnd != std::string_view::npos && !Trim(inside.substr(nameEnd)).empty() && p.tag != Tag::Sprite) {
        return std::nullopt;
    }
    switch (p.tag) {
    case Tag::Color: {
        const auto c = ParseColor(value);
        if (!c) {
            return std::nullopt;
        }
        p.change.color = c;
        break;
    }
    case Tag::Size: {
        std::string_view v = Unquote(value);
        const bool percent = !v.empty() && v.back() == '%';
        if (percent) {
            v.remove_suffix(1);
        }
        auto n = ParseNumber(v);
        if (!n) {
            return std::nullopt;
        }
        // A percentage is of the size in force at the tag, so nested ones multiply: from 16, 150%
        // gives 24, and 50% inside that gives 12. The range check applies to the resulting pixels.
        const float size = percent ? currentSize * *n / 100.0f : *n;
        if (size < 1.0f || size > 512.0f) {
            return std::nullopt;
        }
        p.change.size = size;
        break;
    }
    case Tag::Bold: p.change.bold = true; break;
    case Tag::Underline: p.change.underline = true; break;
    case Tag::Link: {
        const std::string_view id = Unquote(value);
        if (id.empty()) {
            return std::nullopt;
        }
        p.change.link = std::string(id);
        break;
    }
    case Tag::Align: {
        const std::string a = Lower(Unquote(value));
        if (a == "left") {
            p.change.align = TextAlign::Left;
        } else if (a == "center") {
            p.change.align = TextAlign::Center;
        } else if (a == "right") {
            p.change.align = TextAlign::Right;
        } else {
            return std::nullopt;
        }
        break;
    }
    case Tag::Sprite: {
        // <sprite=3> or <sprite index=3>
        std::string_view v = value;
        if (!hasValue) {
            return std::nullopt;
        }
        // For 'sprite index=3' the part before '=' is 'sprite index'; dropping the six letters of
        // the name and trimming leaves 'index', the one attribute accepted.
        if (Lower(Trim(inside.substr(0, eq))).starts_with("sprite ")) {
            const std::string key = Lower(Trim(Trim(inside.substr(0, eq)).substr(6)));
            if (key != "index") {
                return std::nullopt;
            }
        }
        const auto n = ParseNumber(v);
        // Fractions are refused: 2.5 becomes 2 as an int and no longer compares equal.
        if (!n || *n != static_cast<float>(static_cast<int>(*n)) || *n > 100000.0f) {
            return std::nullopt;
        }
        p.sprite = static_cast<int>(*n);
        break;
    }
    }
    return p;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view markup, float baseSize)
{
    std::vector<TextRun> runs;
    // One stack per kind of tag, as in the usual rich-text dialects: </b> ends bold only,
    // whatever else was opened inside it.
    std::vector<RunStyle> stacks[7];
    RunStyle current;
    auto currentSize = [&] { return current.size.value_or(baseSize); };
    auto append = [&](std::string_view text) {
        if (text.empty()) {
            return;
        }
        // Text in an unchanged style joins the previous run, so the parts of 'a < b' end up as one
        // run. Each RunStyle field is compared here; a new one has to be added, or text that
        // differs in it would merge. Sprite runs are not extended.
        if (!runs.empty() && runs.back().sprite < 0 && runs.back().style.color == current.color && runs.back().style.size == current.size &&
            runs.back().style.align == current.align && runs.back().style.bold == current.bold &&
            runs.back().style.underline == current.underline && runs.back().style.link == current.link) {
            runs.back().text.append(text);
        } else {
            runs.push_back({std::string(text), current, -1});
        }
    };

    std::size_t i = 0;
    while (i < markup.size()) {
        const std::size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        append(markup.substr(i, lt - i));
        const std::size_t gt = markup.find('>', lt + 1);
        const std::size_t nextLt = markup.find('<', lt + 1);
        // With no '>' ahead, or another '<' before it, this bracket is plain text. Scanning
        // resumes one character on, so a real tag later in the same stretch is still found.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            append("<");
            i = lt + 1;
            continue;
        }
        const auto tag = ParseTag(markup.substr(lt + 1, gt - lt - 1), currentSize());
        bool used = false;
        // A sprite is a run by itself and has no closing form, so nothing goes on a stack. It
        // keeps the current style for its size and colour.
        if (tag && tag->tag == Tag::Sprite) {
            runs.push_back({"", current, tag->sprite});
            used = true;
        } else if (tag && !tag->closing) {
            // The whole style is saved, but closing copies back just the field of its own kind.
            // With bold opened, then colour, then bold closed, the following text is plain weight
            // and still coloured.
            stacks[static_cast<int>(tag->tag)].push_back(current);
            const RunStyle& c = tag->change;
            switch (tag->tag) {
            case Tag::Color: current.color = c.color; break;
            case Tag::Size: current.size = c.size; break;
            case Tag::Align: current.align = c.align; break;
            case Tag::Bold: current.bold = true; break;
            case Tag::Underline: current.underline = true; break;
            case Tag::Link: current.link = c.link; break;
            case Tag::Sprite: break;
            }
            used = true;
        } else if (tag && tag->closing) {
            auto& stack = stacks[static_cast<int>(tag->tag)];
            if (!stack.empty()) {
                // Copied, since pop_back destroys the element.
                const RunStyle before = stack.back();
                stack.pop_back();
                switch (tag->tag) {
                case Tag::Color: current.color = before.color; break;
                case Tag::Size: current.size = before.size; break;
                case Tag::Align: current.align = before.align; break;
                case Tag::Bold: current.bold = before.bold; break;
                case Tag::Underline: current.underline = before.underline; break;
                case Tag::Link: current.link = before.link; break;
                case Tag::Sprite: break;
                }
                used = true;
            }
        }
        if (!used) {
            append(markup.substr(lt, gt - lt + 1));
        }
        i = gt + 1;
    }
    return runs;
}

// The base size given here matters just for percentage sizes; sprites add nothing because their
// text is empty.
std::string StripRichText(std::string_view markup)
{
    std::string out;
    for (const TextRun& run : ParseRichText(markup, 16.0f)) {
        out += run.text;
    }
    return out;
}

}  // namespace tuko::engine
