/*
 * Parses JSON text into a JsonValue tree by recursive descent. ParseJson hands the text to a
 * Reader, whose Document reads a single value; Value picks the parser from the first character,
 * and lists and objects call Value again for their contents. The methods share one cursor, _pos,
 * which moves past what has been read. A failure records its message at the cursor and returns
 * false, and the callers pass that straight up, so the first error is the one reported.
 */
#include "JsonReader.h"

#include <cstdio>

namespace tuko::tools {

// The case numbers are the positions of the alternatives in the variant of JsonValue, so
// reordering those means reordering these. The names carry an article to fit into a sentence.
const char* JsonValue::KindName() const
{
    switch (value.index()) {
    case 0: return "null";
    case 1: return "a boolean";
    case 2: return "a number";
    case 3: return "a text";
    case 4: return "a list";
    default: return "an object";
    }
}

namespace {

// Reads one text once: the cursor is never reset, and the text is only viewed, so it must outlive
// the reader.
class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    // Accepts one value with white space around it and nothing else. For "1 2" the value ends
    // after the 1, the space is skipped, and the 2 is reported at column 3.
    bool Document(JsonValue& out)
    {
        SkipSpace();
        if (!Value(out, 0)) {
            return false;
        }
        SkipSpace();
        if (_pos != _text.size()) {
            return Fail("unexpected text after the end of the document");
        }
        return true;
    }

    std::string Error() const { return _error; }

private:
    // Bounds the recursion, so deeply nested input gives an error instead of using up the stack.
    // The outermost value has depth 0, so 65 nested lists are read and a 66th is refused.
    static constexpr int kMaxDepth = 64;

    // Works out line and column by rescanning the text up to the cursor, so successful reads pay
    // nothing for tracking them. Columns count bytes, not characters. It returns false so that
    // callers can write "return Fail(...)".
    bool Fail(const std::string& what)
    {
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < _pos && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        _error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
        return false;
    }

    void SkipSpace()
    {
        while (_pos < _text.size() &&
               (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r')) {
            ++_pos;
        }
    }

    // Near the end of the text substr gives a shorter piece, which simply compares unequal. What
    // follows the word is left to the caller: "truex" fails there, on the x.
    bool Literal(std::string_view word)
    {
        if (_text.substr(_pos, word.size()) != word) {
            return Fail("unexpected character");
        }
        _pos += word.size();
        return true;
    }

    // Expects white space to be skipped already. On failure out may hold a half-made result, since
    // the literals below are stored before their spelling is checked.
    bool Value(JsonValue& out, int depth)
    {
        if (depth > kMaxDepth) {
            return Fail("nested too deeply");
        }
        if (_pos >= _text.size()) {
            return Fail("unexpected end of the document");
        }
        const char c = _text[_pos];
        if (c == '{') {
            return ObjectValue(out, depth);
        }
        if (c == '[') {
            return ArrayValue(out, depth);
        }
        if (c == '"') {
            std::string s;
            if (!String(s)) {
                return false;
            }
            out.value = std::move(s);
            return true;
        }
        if (c == 't') {
            out.value = true;
            return Literal("true");
        }
        if (c == 'f') {
            out.value = false;
            return Literal("false");
        }
        if (c == 'n') {
            out.value = nullptr;
            return Literal("null");
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            return NumberValue(out);
        }
        return Fail(std::string("unexpected character '") + c + "'");
    }

    // Starts on the opening brace. An immediate closing brace is handled before the loop, so
    // inside it a key must follow each comma and {"a":1,} is refused. Members gather in a local
    // object that reaches out only once it is complete.
    bool ObjectValue(JsonValue& out, int depth)
    {
        ++_pos;
        JsonValue::Object object;
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == '}') {
            ++_pos;
            out.value = std::move(object);
            return true;
        }
        for (;;) {
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != '"') {
                return Fail("expected a key in double quotes");
            }
            std::string key;
            if (!String(key)) {
                return false;
            }
            SkipSpace();
            if (_pos >= _text.size() || _text[_pos] != ':') {
                return Fail("expected ':' after a key");
            }
            ++_pos;
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth + 1)) {
                return false;
            }
            object.push_back({std::move(key), std::move(value)});
            SkipSpace();
            if (_pos < _text.size() && _text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_pos < _text.size() && _text[_pos] == '}') {
                ++_pos;
                out.value = std::move(object);
                return true;
            }
            return Fail("expected ',' or '}'");
        }
    }

    // Works like ObjectValue without the keys. After a comma Value must find a value, so "[1,]"
    // fails on the closing bracket.
    bool ArrayValue(JsonValue& out, int depth)
    {
        ++_pos;
        JsonValue::Array array;
        SkipSpace();
        if (_pos < _text.size() && _text[_pos] == ']') {
            ++_pos;
            out.value = std::move(array);
            return true;
        }
        for (;;) {
            SkipSpace();
            JsonValue value;
            if (!Value(value, depth + 1)) {
                return false;
            }
            array.push_back(std::move(value));
            SkipSpace();
            if (_pos < _text.size() && _text[_pos] == ',') {
                ++_pos;
                continue;
            }
            if (_pos < _text.size() && _text[_pos] == ']') {
                ++_pos;
                out.value = std::move(array);
                return true;
            }
            return Fail("expected ',' or ']'");
        }
    }

    // Checks the number's grammar while moving the cursor, then stores the text unconverted. A
    // leading zero ends the whole part, so "012" reads as 0 and the caller refuses the 1 that is
    // left.
    bool NumberValue(JsonValue& out)
    {
        const std::size_t start = _pos;
        // Moves past a run of digits and returns its length; zero means that a required digit is
        // missing.
        const auto digits = [&] {
            const std::size_t from = _pos;
            while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9') {
                ++_pos;
            }
            return _pos - from;
        };
        if (_text[_pos] == '-') {
            ++_pos;
        }
        if (_pos < _text.size() && _text[_pos] == '0') {
            ++_pos;
        } else if (digits() == 0) {
            return Fail("malformed number");
        }
        if (_pos < _text.size() && _text[_pos] == '.') {
            ++_pos;
            if (digits() == 0) {
                return Fail("malformed number");
            }
        }
        if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
            ++_pos;
            if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-')) {
                ++_pos;
            }
            if (digits() == 0) {
                return Fail("malformed number");
            }
        }
        out.value = JsonValue::Number{std::string(_text.substr(start, _pos - start))};
        return true;
    }

    // Writes one code point as one to four bytes. U+00E9 takes the two-byte branch: 0xC0 | 3 gives
    // 0xC3, and 0x80 | 0x29 gives 0xA9.
    static void AppendUtf8(std::string& out, std::uint32_t cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Hex4(std::uint32_t& out)
    {
        // Checking all four characters at once lets the loop index the text without further tests.
        if (_pos + 4 > _text.size()) {
            return Fail("incomplete \\u escape");
        }
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = _text[_pos++];
            out <<= 4;
            if (h >= '0' && h <= '9') {
                out |= static_cast<std::uint32_t>(h - '0');
            } else if (h >= 'a' && h <= 'f') {
                out |= static_cast<std::uint32_t>(h - 'a' + 10);
            } else if (h >= 'A' && h <= 'F') {
                out |= static_cast<std::uint32_t>(h - 'A' + 10);
            } else {
                return Fail("bad \\u escape");
            }
        }
        return true;
    }

    // Starts on the opening quote and appends the unescaped text to out until the closing quote.
    bool String(std::string& out)
    {
        ++_pos;  // opening quote
        for (;;) {
            if (_pos >= _text.size()) {
                return Fail("unterminated text");
            }
            const char c = _text[_pos++];
            if (c == '"') {
                return true;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed and
            // would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) {
                return Fail("control character inside a text");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (_pos >= _text.size()) {
                return Fail("unterminated text");
            }
            const char e = _text[_pos++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::uint32_t cp = 0;
                if (!Hex4(cp)) {
                    return false;
                }
                // A high surrogate must be followed at once by an escaped low one. For D83D and
                // DE00 the sum is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    std::uint32_t low = 0;
                    if (_text.substr(_pos, 2) != "\\u") {
                        return Fail("unpaired surrogate in \\u escape");
                    }
                    _pos += 2;
                    if (!Hex4(low)) {
                        return false;
                    }
                    if (low < 0xDC00 || low > 0xDFFF) {
                        return Fail("unpaired surrogate in \\u escape");
                    }
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return Fail("unpaired surrogate in \\u escape");
                }
                AppendUtf8(out, cp);
                break;
            }
            default:
                // Steps back so that the reported column is that of the unknown escape character.
                --_pos;
                return Fail(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    std::string_view _text;
    // Index of the next unread byte. It never passes the end of the text, which substr relies on,
    // as it throws beyond that.
    std::size_t _pos = 0;
    std::string _error;
};

}  // namespace

// The error text is written only on failure, and out may already have changed by then.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error)
{
    Reader reader(text);
    if (!reader.Document(out)) {
        error = reader.Error();
        return false;
    }
    return true;
}

}  // namespace tuko::tools
