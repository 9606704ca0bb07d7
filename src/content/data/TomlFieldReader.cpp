/*
 * Gives typed access to the fields of a parsed TOML file: a getter finds the node of a key, checks
 * its type and sometimes its range, then writes the value or notes an error with its line. Getters
 * look keys up through Field, which reports a missing required one, and numbers and cells then
 * pass through converters that also work on list items. When a single value cannot be read, the
 * output keeps what it held, so a caller's default survives. Errors are appended to the caller's
 * list rather than thrown, so reading goes on after a mistake.
 */
#include "content/data/TomlFieldReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace tuko::detail {

namespace {

// Supplies the end of WrongType's message, as in "must be a whole number, not a text". The default
// branch takes the date, time and date-time types.
const char* TypeName(const toml::node& node)
{
    switch (node.type()) {
    case toml::node_type::string: return "a text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
    }
}

// A stream keeps six significant digits by default, so 1e300 prints as "1e+300", where
// std::to_string would write out some three hundred digits.
std::string FormatNumber(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// Counted apart from the list, because the list belongs to the caller and may hold errors from
// elsewhere; HadErrors answers for this reader alone.
void TomlFieldReader::Error(int line, const std::string& where, const std::string& problem)
{
    ++_errorCount;
    _errors.push_back({_file, line, where.empty() ? problem : where + ": " + problem});
}

// Looks at the keys of this one table; nested tables need a call of their own.
void TomlFieldReader::CheckKeys(const toml::table& table, const std::string& where,
                                std::initializer_list<std::string_view> known)
{
    for (auto&& [key, node] : table) {
        if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
            Error(LineOf(node), where, "unknown key '" + std::string(key.str()) + "'");
        }
    }
}

// Returns null for an absent key, with an error only if it was required. An absent key has no
// line, so the error points at the table.
const toml::node* TomlFieldReader::Field(const toml::table& table, std::string_view key, const std::string& where,
                                         bool required)
{
    const toml::node* node = table.get(key);
    if (!node && required) {
        Error(LineOf(table), where, "'" + std::string(key) + "' is missing");
    }
    return node;
}

void TomlFieldReader::WrongType(const toml::node& node, std::string_view key, const std::string& where,
                                const char* expected)
{
    Error(LineOf(node), where,
          "'" + std::string(key) + "' must be " + expected + ", not " + TypeName(node));
}

// An absent optional key also returns false, but without an error, so the result alone does not
// tell a caller that something was wrong.
bool TomlFieldReader::Int(const toml::table& table, std::string_view key, std::int32_t& out, const std::string& where,
                          bool required)
{
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return false;
    }
    return AsInt(*node, key, out, where);
}

bool TomlFieldReader::AsInt(const toml::node& node, std::string_view key, std::int32_t& out, const std::string& where)
{
    // No conversion happens here: 3.0 is a floating-point node in TOML and is refused.
    const auto* value = node.as_integer();
    if (!value) {
        WrongType(node, key, where, "a whole number");
        return false;
    }
    const std::int64_t v = value->get();
    // TOML integers have 64 bits. Without this test the cast would wrap, and 4294967297 would
    // quietly become 1.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
        Error(LineOf(node), where,
              "'" + std::string(key) + "' is " + std::to_string(v) + ", beyond the 32-bit range of whole numbers");
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

bool TomlFieldReader::IntInRange(const toml::table& table, std::string_view key, std::int32_t& out,
                                 const std::string& where, bool required, std::int32_t min, std::int32_t max)
{
    // Read into a local first, so that a number outside the range never reaches the output. Both
    // bounds belong to the range: with 1..6, 6 passes and 7 is reported.
    std::int32_t v = 0;
    if (!Int(table, key, v, where, required)) {
        return false;
    }
    if (v < min || v > max) {
        Error(LineOf(*table.get(key)), where,
              "'" + std::string(key) + "' is " + std::to_string(v) + ", it must lie in " + std::to_string(min) +
                  ".." + std::to_string(max));
        return false;
    }
    out = v;
    return true;
}

bool TomlFieldReader::Float(const toml::table& table, std::string_view key, float& out, const std::string& where,
                            bool required)
{
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return false;
    }
    return AsFloat(*node, key, out, where);
}

bool TomlFieldReader::AsFloat(const toml::node& node, std::string_view key, float& out, const std::string& where)
{
    if (const auto* f = node.as_floating_point()) {
        // nan and inf are valid TOML, and a huge number turns into inf as a float: none of
        // them means anything for a weight, an offset or a scale.
        const double value = f->get();
        if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value))) {
            // nan gets a fixed text because streams print it differently from platform to
            // platform.
            Error(LineOf(node), where, "'" + std::string(key) + "' must be a finite number, not " +
                                           (std::isnan(value) ? std::string("nan") : FormatNumber(value)));
            return false;
        }
        out = static_cast<float>(value);
        return true;
    }
    // Lets an author write 2 for 2.0. Whole numbers beyond 16777216 may be rounded, as a float
    // cannot hold them all exactly.
    if (const auto* i = node.as_integer()) {
        out = static_cast<float>(i->get());
        return true;
    }
    WrongType(node, key, where, "a number");
    return false;
}

bool TomlFieldReader::String(const toml::table& table, std::string_view key, std::string& out, const std::string& where,
                             bool required)
{
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return false;
    }
    const auto* value = node->as_string();
    if (!value) {
        WrongType(*node, key, where, "a text");
        return false;
    }
    // An empty text counts as read, so true does not mean that the output is non-empty.
    out = value->get();
    return true;
}

bool TomlFieldReader::StringList(const toml::table& table, std::string_view key, std::vector<std::string>& out,
                                 const std::string& where, bool required)
{
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return false;
    }
    const auto* array = node->as_array();
    if (!array) {
        WrongType(*node, key, where, "a list of texts");
        return false;
    }
    // A wrong item does not end the loop, so each one is reported. The good items are still
    // appended to the output, which is not cleared first, even when the result is false.
    bool ok = true;
    for (const toml::node& item : *array) {
        if (const auto* s = item.as_string()) {
            out.push_back(s->get());
        } else {
            WrongType(item, key, where, "a list of texts");
            ok = false;
        }
    }
    return ok;
}

const toml::table* TomlFieldReader::Table(const toml::table& table, std::string_view key, const std::string& where,
                                          bool required)
{
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return nullptr;
    }
    const auto* t = node->as_table();
    if (!t) {
        WrongType(*node, key, where, "a table");
    }
    return t;
}

// The pointers lead into the parsed document and are valid only while it lives. An empty result
// can mean an absent key, a wrong type or a list with no tables in it.
std::vector<const toml::table*> TomlFieldReader::Tables(const toml::table& table, std::string_view key,
                                                        const std::string& where, bool required)
{
    std::vector<const toml::table*> out;
    const toml::node* node = Field(table, key, where, required);
    if (!node) {
        return out;
    }
    const auto* array = node->as_array();
    if (!array) {
        WrongType(*node, key, where, "a list of tables");
        return out;
    }
    for (const toml::node& item : *array) {
        if (const auto* t = item.as_table()) {
            out.push_back(t);
        } else {
            WrongType(item, key, where, "a list of tables");
        }
    }
    return out;
}

bool TomlFieldReader::Cell(const toml::node& node, std::string_view key, HexCoordinates& out, const std::string& where)
{
    const auto* array = node.as_array();
    // The size is tested before the items are indexed; the order of these conditions matters.
    if (!array || array->size() != 2 || !(*array)[0].is_integer() || !(*array)[1].is_integer()) {
        Error(LineOf(node), where, "'" + std::string(key) + "' must be a cell [q, r]");
        return false;
    }
    // Two locals keep the output whole: if r is beyond 32 bits, q is not written on its own.
    std::int32_t q = 0;
    std::int32_t r = 0;
    if (!AsInt((*array)[0], key, q, where) || !AsInt((*array)[1], key, r, where)) {
        return false;
    }
    out = HexCoordinates(q, r);
    return true;
}

bool TomlFieldReader::CellField(const toml::table& table, std::string_view key, HexCoordinates& out,
                                const std::string& where, bool required)
{
    const toml::node* node = Field(table, key, where, required);
    return node && Cell(*node, key, out, where);
}

std::optional<toml::table> ParseFile(const std::filesystem::path& path, const std::string& display,
                                     std::vector<DataError>& errors)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        errors.push_back({display, 0, "the file is missing"});
        return std::nullopt;
    }
    try {
        return toml::parse_file(path.string());
    } catch (const toml::parse_error& error) {
        // Parsing stops at the first syntax error, so a malformed file yields one entry here,
        // unlike the field readers, which go on.
        errors.push_back({display, static_cast<int>(error.source().begin.line), std::string(error.description())});
        return std::nullopt;
    }
}

}  // namespace tuko::detail
