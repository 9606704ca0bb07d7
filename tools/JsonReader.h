#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tuko::tools {

// A JSON value as read from a parameters file. Numbers keep their text so that whole numbers
// can be told from fractions without rounding through a double.
struct JsonValue {
    struct Number {
        std::string text;
    };
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;
    std::variant<std::nullptr_t, bool, Number, std::string, Array, Object> value;

    const char* KindName() const;
};

// Reads one JSON document. On failure returns false and a message with the line and column.
bool ParseJson(std::string_view text, JsonValue& out, std::string& error);

}  // namespace tuko::tools
