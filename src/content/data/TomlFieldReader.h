#pragma once

// Reading the fields of one authored TOML file. Internal to the data folder.

#include <toml++/toml.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/data/CatalogueLoader.h"
#include "foundation/HexCoordinates.h"

namespace tuko::detail {

inline int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Reads the fields of one file, collecting every mistake with its line.
class TomlFieldReader {
public:
    TomlFieldReader(std::string file, std::vector<DataError>& errors) : _file(std::move(file)), _errors(errors) {}

    const std::string& File() const { return _file; }
    bool HadErrors() const { return _errorCount > 0; }

    void Error(int line, const std::string& where, const std::string& problem);

    // Flags keys the schema does not know: a misspelt optional key would otherwise be ignored.
    void CheckKeys(const toml::table& table, const std::string& where, std::initializer_list<std::string_view> known);

    const toml::node* Field(const toml::table& table, std::string_view key, const std::string& where, bool required);

    void WrongType(const toml::node& node, std::string_view key, const std::string& where, const char* expected);

    bool Int(const toml::table& table, std::string_view key, std::int32_t& out, const std::string& where,
             bool required);

    bool AsInt(const toml::node& node, std::string_view key, std::int32_t& out, const std::string& where);

    bool IntInRange(const toml::table& table, std::string_view key, std::int32_t& out, const std::string& where,
                    bool required, std::int32_t min, std::int32_t max);

    bool Float(const toml::table& table, std::string_view key, float& out, const std::string& where, bool required);

    bool AsFloat(const toml::node& node, std::string_view key, float& out, const std::string& where);

    bool String(const toml::table& table, std::string_view key, std::string& out, const std::string& where,
                bool required);

    bool StringList(const toml::table& table, std::string_view key, std::vector<std::string>& out,
                    const std::string& where, bool required);

    const toml::table* Table(const toml::table& table, std::string_view key, const std::string& where,
                             bool required);

    // A list of tables, written either as [[key]] sections or as a list of inline tables.
    std::vector<const toml::table*> Tables(const toml::table& table, std::string_view key, const std::string& where,
                                           bool required);

    // [q, r]
    bool Cell(const toml::node& node, std::string_view key, HexCoordinates& out, const std::string& where);

    bool CellField(const toml::table& table, std::string_view key, HexCoordinates& out, const std::string& where,
                   bool required);

private:
    std::string _file;
    std::vector<DataError>& _errors;
    int _errorCount = 0;
};

// The parsed file, or nothing after noting why it could not be read.
std::optional<toml::table> ParseFile(const std::filesystem::path& path, const std::string& display,
                                     std::vector<DataError>& errors);

}  // namespace tuko::detail
