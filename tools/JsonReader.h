#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tuko::tools {

// A JSON value as read from a parameters file. Numbers keep their text so that whole numbers
// can be told from fractions without rounding through a double. An object keeps its members in
// the order written, duplicates included, so the reader of a file can refuse them.
struct JsonValue {
    struct Number {
        std::string text;
    };
    // A named struct rather than std::pair: a pair of a still incomplete JsonValue is refused by
    // some standard libraries, a plain member list is not.
    struct Member;
    using Array = std::vector<JsonValue>;
    using Object = std::vector<Member>;
    std::variant<std::nullptr_t, bool, Number, std::string, Array, Object> value;

    const char* KindName() const;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
};

// Reads one JSON document. On failure returns false and a message with the line and column.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);

}  // namespace tuko::tools
