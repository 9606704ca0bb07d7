#include "content/data/CatalogueLoader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "content/data/LevelRouteCheck.h"
#include "puzzle/BoardLayout.h"

namespace tuko {

std::string DataError::ToString() const
{
    std::ostringstream out;
    out << file;
    if (line > 0) {
        out << ':' << line;
    }
    out << ": " << message;
    return out.str();
}

std::string CatalogueLoadResult::Report() const
{
    std::string text;
    for (const DataError& error : errors) {
        text += error.ToString();
        text += '\n';
    }
    return text;
}

namespace {

constexpr std::array<const char*, 4> RewardTypeNames = {"ExtraDecorations", "WorldObjects", "WorldAgents",
                                                        "ParticleSystem"};
constexpr std::array<const char*, 7> StoryGroupNames = {"Intro",       "EndOfWorld1", "EndOfWorld2", "EndOfWorld3",
                                                        "EndOfWorld4", "EndOfWorld5", "Outro"};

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

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

std::string FormatNumber(double value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the fields of one file, collecting every mistake with its line.
class FileReader {
public:
    FileReader(std::string file, std::vector<DataError>& errors) : _file(std::move(file)), _errors(errors) {}

    const std::string& File() const { return _file; }
    bool HadErrors() const { return _errorCount > 0; }

    void Error(int line, const std::string& where, const std::string& problem)
    {
        ++_errorCount;
        _errors.push_back({_file, line, where.empty() ? problem : where + ": " + problem});
    }

    // Flags keys the schema does not know: a misspelt optional key would otherwise be ignored.
    void CheckKeys(const toml::table& table, const std::string& where, std::initializer_list<std::string_view> known)
    {
        for (auto&& [key, node] : table) {
            if (std::find(known.begin(), known.end(), key.str()) == known.end()) {
                Error(LineOf(node), where, "unknown key '" + std::string(key.str()) + "'");
            }
        }
    }

    const toml::node* Field(const toml::table& table, std::string_view key, const std::string& where, bool required)
    {
        const toml::node* node = table.get(key);
        if (!node && required) {
            Error(LineOf(table), where, "'" + std::string(key) + "' is missing");
        }
        return node;
    }

    void WrongType(const toml::node& node, std::string_view key, const std::string& where, const char* expected)
    {
        Error(LineOf(node), where,
              "'" + std::string(key) + "' must be " + expected + ", not " + TypeName(node));
    }

    bool Int(const toml::table& table, std::string_view key, std::int32_t& out, const std::string& where,
             bool required)
    {
        const toml::node* node = Field(table, key, where, required);
        if (!node) {
            return false;
        }
        return AsInt(*node, key, out, where);
    }

    bool AsInt(const toml::node& node, std::string_view key, std::int32_t& out, const std::string& where)
    {
        const auto* value = node.as_integer();
        if (!value) {
            WrongType(node, key, where, "a whole number");
            return false;
        }
        const std::int64_t v = value->get();
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
            Error(LineOf(node), where,
                  "'" + std::string(key) + "' is " + std::to_string(v) + ", beyond the 32-bit range of whole numbers");
            return false;
        }
        out = static_cast<std::int32_t>(v);
        return true;
    }

    bool IntInRange(const toml::table& table, std::string_view key, std::int32_t& out, const std::string& where,
                    bool required, std::int32_t min, std::int32_t max)
    {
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

    bool Float(const toml::table& table, std::string_view key, float& out, const std::string& where, bool required)
    {
        const toml::node* node = Field(table, key, where, required);
        if (!node) {
            return false;
        }
        return AsFloat(*node, key, out, where);
    }

    bool AsFloat(const toml::node& node, std::string_view key, float& out, const std::string& where)
    {
        if (const auto* f = node.as_floating_point()) {
            // nan and inf are valid TOML, and a huge number turns into inf as a float: none of
            // them means anything for a weight, an offset or a scale.
            const double value = f->get();
            if (!std::isfinite(value) || !std::isfinite(static_cast<float>(value))) {
                Error(LineOf(node), where, "'" + std::string(key) + "' must be a finite number, not " +
                                               (std::isnan(value) ? std::string("nan") : FormatNumber(value)));
                return false;
            }
            out = static_cast<float>(value);
            return true;
        }
        if (const auto* i = node.as_integer()) {
            out = static_cast<float>(i->get());
            return true;
        }
        WrongType(node, key, where, "a number");
        return false;
    }

    bool String(const toml::table& table, std::string_view key, std::string& out, const std::string& where,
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
        out = value->get();
        return true;
    }

    bool StringList(const toml::table& table, std::string_view key, std::vector<std::string>& out,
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

    const toml::table* Table(const toml::table& table, std::string_view key, const std::string& where,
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

    // A list of tables, written either as [[key]] sections or as a list of inline tables.
    std::vector<const toml::table*> Tables(const toml::table& table, std::string_view key, const std::string& where,
                                           bool required)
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

    // [q, r]
    bool Cell(const toml::node& node, std::string_view key, HexCoordinates& out, const std::string& where)
    {
        const auto* array = node.as_array();
        if (!array || array->size() != 2 || !(*array)[0].is_integer() || !(*array)[1].is_integer()) {
            Error(LineOf(node), where, "'" + std::string(key) + "' must be a cell [q, r]");
            return false;
        }
        std::int32_t q = 0;
        std::int32_t r = 0;
        if (!AsInt((*array)[0], key, q, where) || !AsInt((*array)[1], key, r, where)) {
            return false;
        }
        out = HexCoordinates(q, r);
        return true;
    }

    bool CellField(const toml::table& table, std::string_view key, HexCoordinates& out, const std::string& where,
                   bool required)
    {
        const toml::node* node = Field(table, key, where, required);
        return node && Cell(*node, key, out, where);
    }

private:
    std::string _file;
    std::vector<DataError>& _errors;
    int _errorCount = 0;
};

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
        errors.push_back({display, static_cast<int>(error.source().begin.line), std::string(error.description())});
        return std::nullopt;
    }
}

// Hide candidates of a layout: cells with all six neighbours on the board, end cells excepted.
int CountHideCandidates(const LevelParameters& parameters)
{
    BoardLayout layout(parameters);
    std::vector<HexCoordinates> cells;
    layout.GetCoordinates(cells);
    std::unordered_set<HexCoordinates> board(cells.begin(), cells.end());
    std::unordered_set<HexCoordinates> ends;
    const std::size_t count = static_cast<std::size_t>(parameters.Width + 1) * static_cast<std::size_t>(parameters.Height + 1);
    for (int q = 0; q <= parameters.Width; ++q) {
        for (int k = 0; k <= parameters.Height; ++k) {
            const std::size_t index = static_cast<std::size_t>(q) * static_cast<std::size_t>(parameters.Height + 1) + static_cast<std::size_t>(k);
            if (index < count && index < parameters.Layout.size() && parameters.Layout[index] >= '2' &&
                parameters.Layout[index] <= '4') {
                ends.insert(BoardLayout::CellAt(q, k));
            }
        }
    }
    int candidates = 0;
    for (const HexCoordinates& cell : cells) {
        bool inner = true;
        for (const HexCoordinates& d : HexCoordinates::Directions) {
            inner = inner && board.count(cell + d) > 0;
        }
        if (inner && ends.count(cell) == 0) {
            ++candidates;
        }
    }
    return candidates;
}

// The board part of a level: size, layout and offsets. Shared by levels and presets.
std::shared_ptr<BoardLayoutData> ReadBoard(FileReader& reader, const toml::table& table, const std::string& where)
{
    auto board = std::make_shared<BoardLayoutData>();
    bool ok = reader.IntInRange(table, "width", board->width, where, true, 0, 63);
    ok = reader.IntInRange(table, "height", board->height, where, true, 0, 63) && ok;

    if (const toml::node* node = table.get("tile_offset")) {
        const auto* array = node->as_array();
        if (!array || array->size() != 2 || !(*array)[0].is_number() || !(*array)[1].is_number()) {
            reader.Error(LineOf(*node), where, "'tile_offset' must be two numbers [x, y]");
            ok = false;
        } else {
            reader.AsFloat((*array)[0], "tile_offset", board->tileOffset.x, where);
            reader.AsFloat((*array)[1], "tile_offset", board->tileOffset.y, where);
        }
    }
    reader.Float(table, "scale_offset", board->scaleOffset, where, false);

    if (const toml::node* node = table.get("path_length_offsets")) {
        const auto* array = node->as_array();
        if (!array || array->size() != 3 || !array->is_homogeneous(toml::node_type::integer)) {
            reader.Error(LineOf(*node), where, "'path_length_offsets' must be three whole numbers");
            ok = false;
        } else {
            for (std::size_t i = 0; i < 3; ++i) {
                ok = reader.AsInt((*array)[i], "path_length_offsets", (*board->pathLengthOffsets)[i], where) && ok;
            }
        }
    }

    // A layout is one text read column by column, or a list of column texts (easier to read).
    const toml::node* layoutNode = reader.Field(table, "layout", where, true);
    if (!layoutNode) {
        return nullptr;
    }
    std::string layout;
    if (const auto* text = layoutNode->as_string()) {
        layout = text->get();
    } else if (const auto* columns = layoutNode->as_array()) {
        std::size_t index = 0;
        for (const toml::node& column : *columns) {
            const auto* columnText = column.as_string();
            if (!columnText) {
                reader.WrongType(column, "layout", where, "a text or a list of column texts");
                return nullptr;
            }
            if (ok && static_cast<int>(columnText->get().size()) != board->height + 1) {
                reader.Error(LineOf(column), where,
                             "layout column " + std::to_string(index) + " has " +
                                 std::to_string(columnText->get().size()) + " cells, height " +
                                 std::to_string(board->height) + " needs " + std::to_string(board->height + 1));
                ok = false;
            }
            layout += columnText->get();
            ++index;
        }
        if (ok && static_cast<int>(columns->size()) != board->width + 1) {
            reader.Error(LineOf(*layoutNode), where,
                         "layout has " + std::to_string(columns->size()) + " columns, width " +
                             std::to_string(board->width) + " needs " + std::to_string(board->width + 1));
            ok = false;
        }
    } else {
        reader.WrongType(*layoutNode, "layout", where, "a text or a list of column texts");
        return nullptr;
    }
    if (!ok) {
        return nullptr;
    }

    const std::size_t expected =
        static_cast<std::size_t>(board->width + 1) * static_cast<std::size_t>(board->height + 1);
    if (layout.size() != expected) {
        reader.Error(LineOf(*layoutNode), where,
                     "layout has " + std::to_string(layout.size()) + " cells, a " + std::to_string(board->width + 1) +
                         " x " + std::to_string(board->height + 1) + " board needs " + std::to_string(expected));
        return nullptr;
    }
    const auto bad = layout.find_first_not_of("01234");
    if (bad != std::string::npos) {
        reader.Error(LineOf(*layoutNode), where,
                     std::string("layout cell ") + std::to_string(bad) + " is '" + layout[bad] +
                         "'; cells are 0 (none), 1 (plain) or 2, 3, 4 (waterway ends)");
        return nullptr;
    }
    for (char mark = '2'; mark <= '4'; ++mark) {
        const auto ends = std::count(layout.begin(), layout.end(), mark);
        if (ends != 0 && ends != 2) {
            reader.Error(LineOf(*layoutNode), where,
                         "layout marks " + std::to_string(ends) + " end cells of waterway " +
                             std::to_string(mark - '1') + "; a waterway has two");
            ok = false;
        }
    }
    if (!ok) {
        return nullptr;
    }
    board->layout = std::move(layout);
    return board;
}

// Level counts that must fit the board they are for.
bool CheckCounts(FileReader& reader, const toml::table& table, const std::string& where, const BoardLayoutData& board,
                 std::int32_t pathCount, std::int32_t hiddenTiles)
{
    int pairs = 0;
    for (char mark = '2'; mark <= '4'; ++mark) {
        if (std::count(board.layout.begin(), board.layout.end(), mark) == 2) {
            ++pairs;
        }
    }
    bool ok = true;
    if (pathCount > pairs) {
        reader.Error(LineOf(table), where,
                     "path_count is " + std::to_string(pathCount) + " but the layout marks only " +
                         std::to_string(pairs) + " waterways");
        ok = false;
    }
    LevelParameters parameters;
    parameters.Width = board.width;
    parameters.Height = board.height;
    parameters.Layout = board.layout;
    const int candidates = CountHideCandidates(parameters);
    if (hiddenTiles > candidates) {
        reader.Error(LineOf(table), where,
                     "hidden_tiles is " + std::to_string(hiddenTiles) + " but the board has only " +
                         std::to_string(candidates) + " inner cells that can be hidden");
        ok = false;
    }
    return ok;
}

std::shared_ptr<LevelData> ReadLevel(FileReader& reader, const toml::table& table, const std::string& fallbackWhere,
                                     bool onHub, HexCoordinates* hubCell)
{
    std::int32_t id = 0;
    const bool hasId = reader.Int(table, "id", id, fallbackWhere, true);
    const std::string where = hasId ? "level " + std::to_string(id) : fallbackWhere;
    if (onHub) {
        reader.CheckKeys(table, where,
                         {"id", "seed", "difficulty", "path_count", "extra_path_length", "locked_tiles",
                          "hidden_tiles", "width", "height", "layout", "tile_offset", "scale_offset",
                          "path_length_offsets", "hub"});
    } else {
        reader.CheckKeys(table, where,
                         {"id", "seed", "difficulty", "path_count", "extra_path_length", "locked_tiles",
                          "hidden_tiles", "width", "height", "layout", "tile_offset", "scale_offset",
                          "path_length_offsets"});
    }

    auto level = std::make_shared<LevelData>();
    level->_id = id;
    bool ok = hasId;
    ok = reader.String(table, "seed", level->_seed, where, true) && ok;
    if (ok && level->_seed.empty()) {
        reader.Error(LineOf(*table.get("seed")), where, "'seed' is empty");
        ok = false;
    }
    ok = reader.IntInRange(table, "difficulty", level->difficultyRating, where, true, 0, 5) && ok;
    if (table.get("path_count")) {
        ok = reader.IntInRange(table, "path_count", level->_pathCount, where, false, 1, 3) && ok;
    }
    if (table.get("extra_path_length")) {
        ok = reader.IntInRange(table, "extra_path_length", level->_extraPathLength, where, false, 0, 64) && ok;
    }
    if (table.get("locked_tiles")) {
        ok = reader.IntInRange(table, "locked_tiles", level->_lockedTiles, where, false, 0, 4096) && ok;
    }
    if (table.get("hidden_tiles")) {
        ok = reader.IntInRange(table, "hidden_tiles", level->_hiddenTiles, where, false, 0, 4096) && ok;
    }
    if (onHub) {
        ok = reader.CellField(table, "hub", *hubCell, where, true) && ok;
    }
    auto board = ReadBoard(reader, table, where);
    if (!board) {
        return nullptr;
    }
    if (!ok || !CheckCounts(reader, table, where, *board, level->_pathCount, level->_hiddenTiles)) {
        return nullptr;
    }
    level->_boardData = std::move(board);
    return level;
}

DecorationDefinition ReadDecoration(FileReader& reader, const toml::table& table, const std::string& owner,
                                    bool needsId)
{
    DecorationDefinition decoration;
    const std::string where = owner + " decoration";
    reader.CheckKeys(table, where, {"id", "model", "size", "weight"});
    if (needsId) {
        reader.String(table, "id", decoration.id, where, true);
    }
    reader.String(table, "model", decoration.model, where, true);
    reader.IntInRange(table, "size", decoration.size, where, true, 1, 6);
    if (reader.Float(table, "weight", decoration.weight, where, true) && decoration.weight < 0.0f) {
        reader.Error(LineOf(*table.get("weight")), where, "'weight' must not be negative");
    }
    return decoration;
}

void ReadThemes(FileReader& reader, const toml::table& root, GameCatalogue& catalogue)
{
    reader.CheckKeys(root, "", {"default_theme", "themes"});
    reader.String(root, "default_theme", catalogue.defaultTheme, "", true);
    for (const toml::table* table : reader.Tables(root, "themes", "", true)) {
        ThemeDefinition theme;
        std::string where = "theme";
        if (reader.String(*table, "id", theme.id, where, true)) {
            where = "theme '" + theme.id + "'";
        }
        reader.CheckKeys(*table, where, {"id", "name", "no_decoration_weight", "decorations", "rewards"});
        reader.String(*table, "name", theme.nameId, where, true);
        reader.Float(*table, "no_decoration_weight", theme.noDecorationWeight, where, false);
        for (const toml::table* d : reader.Tables(*table, "decorations", where, true)) {
            DecorationDefinition decoration = ReadDecoration(reader, *d, where, true);
            if (!decoration.id.empty() && theme.FindDecoration(decoration.id)) {
                reader.Error(LineOf(*d), where, "two decorations have the id '" + decoration.id + "'");
            }
            theme.decorations.push_back(std::move(decoration));
        }
        for (const toml::table* r : reader.Tables(*table, "rewards", where, true)) {
            RewardDefinition reward;
            std::string rewardWhere = where + " reward";
            if (reader.String(*r, "id", reward.id, rewardWhere, true)) {
                rewardWhere = where + " reward '" + reward.id + "'";
            }
            reader.CheckKeys(*r, rewardWhere, {"id", "type", "decorations", "objects", "agents", "particles"});
            std::string type;
            if (reader.String(*r, "type", type, rewardWhere, true)) {
                const auto it = std::find(RewardTypeNames.begin(), RewardTypeNames.end(), type);
                if (it == RewardTypeNames.end()) {
                    reader.Error(LineOf(*r->get("type")), rewardWhere,
                                 "unknown reward type '" + type +
                                     "'; use ExtraDecorations, WorldObjects, WorldAgents or ParticleSystem");
                } else {
                    reward.type = static_cast<std::int32_t>(it - RewardTypeNames.begin());
                }
            }
            switch (reward.type) {
            case 0:
                for (const toml::table* d : reader.Tables(*r, "decorations", rewardWhere, true)) {
                    reward.decorations.push_back(ReadDecoration(reader, *d, rewardWhere, false));
                }
                break;
            case 1: reader.StringList(*r, "objects", reward.objects, rewardWhere, true); break;
            case 2: reader.StringList(*r, "agents", reward.agents, rewardWhere, true); break;
            default: reader.String(*r, "particles", reward.particles, rewardWhere, true); break;
            }
            if (!reward.id.empty() && theme.FindReward(reward.id)) {
                reader.Error(LineOf(*r), where, "two rewards have the id '" + reward.id + "'");
            }
            theme.rewards.push_back(std::move(reward));
        }
        if (!theme.id.empty() && catalogue.FindTheme(theme.id)) {
            reader.Error(LineOf(*table), where, "two themes have this id");
        }
        catalogue.themes.push_back(std::move(theme));
    }
    if (!catalogue.defaultTheme.empty() && !catalogue.FindTheme(catalogue.defaultTheme)) {
        reader.Error(LineOf(*root.get("default_theme")), "", "unknown default theme '" + catalogue.defaultTheme + "'");
    }
}

void ReadPresets(FileReader& reader, const toml::table& root, GameCatalogue& catalogue)
{
    LevelSettingsByDifficulty::Entry* entries[6] = {
        &catalogue.presets.difficulty1, &catalogue.presets.difficulty2, &catalogue.presets.difficulty3,
        &catalogue.presets.difficulty4, &catalogue.presets.difficulty5, &catalogue.presets.difficulty6};
    reader.CheckKeys(root, "", {"difficulty1", "difficulty2", "difficulty3", "difficulty4", "difficulty5",
                                "difficulty6"});
    for (int i = 0; i < 6; ++i) {
        const std::string key = "difficulty" + std::to_string(i + 1);
        const toml::table* table = reader.Table(root, key, "", true);
        if (!table) {
            continue;
        }
        reader.CheckKeys(*table, key,
                         {"path_count", "extra_path_length", "locked_tiles", "hidden_tiles", "width", "height",
                          "layout", "tile_offset", "scale_offset", "path_length_offsets"});
        LevelSettingsByDifficulty::Entry& entry = *entries[i];
        reader.IntInRange(*table, "path_count", entry.pathCount, key, true, 1, 3);
        reader.IntInRange(*table, "extra_path_length", entry.extraPathLength, key, true, 0, 64);
        reader.IntInRange(*table, "locked_tiles", entry.lockedTiles, key, true, 0, 4096);
        reader.IntInRange(*table, "hidden_tiles", entry.hiddenTiles, key, true, 0, 4096);
        if (auto board = ReadBoard(reader, *table, key)) {
            CheckCounts(reader, *table, key, *board, entry.pathCount, entry.hiddenTiles);
            entry.boardData = std::move(board);
        }
    }
}

struct WorldSource {
    std::string file;
    int nextWorldLine = 0;
    int themeLine = 0;
    int worldLine = 1;
    int rewardsLine = 0;
    int decorationsLine = 0;
    std::vector<int> levelLines;
};

void ReadHub(FileReader& reader, const toml::table& table, WorldData& world,
             const std::vector<int>& levelLines)
{
    const std::string where = "hub";
    reader.CheckKeys(table, where, {"entry", "exit", "scenery", "paths"});
    reader.CellField(table, "entry", world.hub.entry, where, true);
    reader.CellField(table, "exit", world.hub.exit, where, true);
    if (const toml::node* node = table.get("scenery")) {
        if (const auto* array = node->as_array()) {
            for (const toml::node& item : *array) {
                HexCoordinates cell;
                if (reader.Cell(item, "scenery", cell, where)) {
                    world.hub.scenery.push_back(cell);
                }
            }
        } else {
            reader.WrongType(*node, "scenery", where, "a list of cells");
        }
    }

    // Two hub tiles on one cell would hide one under the other.
    std::map<std::pair<int, int>, std::string> taken;
    auto claim = [&](HexCoordinates cell, const std::string& what, int line) {
        const auto key = std::make_pair(cell.Q, cell.R);
        const auto [it, inserted] = taken.emplace(key, what);
        if (!inserted) {
            reader.Error(line, where,
                         what + " stands on cell [" + std::to_string(cell.Q) + ", " + std::to_string(cell.R) +
                             "], which " + it->second + " already takes");
        }
    };
    if (table.get("entry")) {
        claim(world.hub.entry, "the entry tile", LineOf(*table.get("entry")));
    }
    if (table.get("exit")) {
        claim(world.hub.exit, "the exit tile", LineOf(*table.get("exit")));
    }
    for (std::size_t i = 0; i < world.levels.size() && i < world.hub.levelCells.size(); ++i) {
        claim(world.hub.levelCells[i], "level " + std::to_string(world.levels[i]->Id()), levelLines[i]);
    }
    for (const HexCoordinates& cell : world.hub.scenery) {
        claim(cell, "a scenery tile", LineOf(*table.get("scenery")));
    }

    const toml::node* pathsNode = reader.Field(table, "paths", where, true);
    if (!pathsNode) {
        return;
    }
    const auto* paths = pathsNode->as_array();
    if (!paths) {
        reader.WrongType(*pathsNode, "paths", where, "a list of tile pairs");
        return;
    }
    auto readEnd = [&](const toml::node& node, HubTileRef& out) {
        if (const auto* text = node.as_string()) {
            if (text->get() == "entry") {
                out = {HubTileRef::Kind::Entry, 0};
                return true;
            }
            if (text->get() == "exit") {
                out = {HubTileRef::Kind::Exit, 0};
                return true;
            }
            reader.Error(LineOf(node), where,
                         "a path leads to '" + text->get() + "'; path ends are \"entry\", \"exit\" or a level id");
            return false;
        }
        if (node.is_integer()) {
            std::int32_t id = 0;
            if (!reader.AsInt(node, "paths", id, where)) {
                return false;
            }
            const bool exists = std::any_of(world.levels.begin(), world.levels.end(),
                                            [id](const auto& level) { return level->Id() == id; });
            if (!exists) {
                reader.Error(LineOf(node), where,
                             "a path leads to level " + std::to_string(id) + ", which this world does not have");
                return false;
            }
            out = {HubTileRef::Kind::Level, id};
            return true;
        }
        reader.Error(LineOf(node), where, "path ends are \"entry\", \"exit\" or a level id");
        return false;
    };
    for (const toml::node& item : *paths) {
        const auto* pair = item.as_array();
        if (!pair || pair->size() != 2) {
            reader.Error(LineOf(item), where, "a path must name two tiles, e.g. [\"entry\", 101]");
            continue;
        }
        HubPathData path;
        const bool fromOk = readEnd((*pair)[0], path.from);
        const bool toOk = readEnd((*pair)[1], path.to);
        if (fromOk && toOk) {
            if (path.from == path.to) {
                reader.Error(LineOf(item), where, "a path joins a tile to itself");
                continue;
            }
            world.hub.paths.push_back(path);
        }
    }
}

void ReadWorld(FileReader& reader, const toml::table& root, WorldData& world, WorldSource& source)
{
    reader.CheckKeys(root, "world",
                     {"id", "name", "theme", "next_world", "story", "allowed_rewards", "allowed_decorations", "hub",
                      "levels"});
    reader.IntInRange(root, "id", world.id, "world", true, 1, std::numeric_limits<std::int32_t>::max());
    reader.String(root, "name", world.name, "world", true);
    if (reader.String(root, "theme", world.theme, "world", true)) {
        source.themeLine = LineOf(*root.get("theme"));
    }
    if (reader.Int(root, "next_world", world.nextWorld, "world", false)) {
        source.nextWorldLine = LineOf(*root.get("next_world"));
    }
    if (reader.String(root, "story", world.story, "world", true) &&
        std::find(StoryGroupNames.begin(), StoryGroupNames.end(), world.story) == StoryGroupNames.end()) {
        reader.Error(LineOf(*root.get("story")), "world",
                     "unknown story group '" + world.story + "'; use EndOfWorld1 .. EndOfWorld5 or Outro");
    }
    if (reader.StringList(root, "allowed_rewards", world.allowedRewards, "world", true)) {
        source.rewardsLine = LineOf(*root.get("allowed_rewards"));
    }
    if (reader.StringList(root, "allowed_decorations", world.allowedDecorations, "world", true)) {
        source.decorationsLine = LineOf(*root.get("allowed_decorations"));
    }
    if (root.get("id")) {
        source.worldLine = LineOf(*root.get("id"));
    }

    std::vector<int>& levelLines = source.levelLines;
    for (const toml::table* table : reader.Tables(root, "levels", "world", true)) {
        HexCoordinates cell;
        const std::string where = "level #" + std::to_string(levelLines.size() + 1);
        if (auto level = ReadLevel(reader, *table, where, true, &cell)) {
            world.levels.push_back(std::move(level));
            world.hub.levelCells.push_back(cell);
            levelLines.push_back(LineOf(*table));
        }
    }
    if (const toml::table* hub = reader.Table(root, "hub", "world", true)) {
        ReadHub(reader, *hub, world, levelLines);
    }
}

// The world hub of catalogue.toml: one cell per world in play order, paths by world id.
void ReadWorldHub(FileReader& reader, const toml::table& root, GameCatalogue& catalogue, std::size_t worldCount)
{
    const std::string where = "world_hub";
    const toml::table* hub = reader.Table(root, "world_hub", "", true);
    if (!hub) {
        return;
    }
    reader.CheckKeys(*hub, where, {"tiles", "paths"});
    if (const toml::node* tiles = reader.Field(*hub, "tiles", where, true)) {
        if (const auto* list = tiles->as_array()) {
            for (const toml::node& item : *list) {
                HexCoordinates cell;
                if (reader.Cell(item, "tiles", cell, where)) {
                    if (std::find(catalogue.worldHub.worldCells.begin(), catalogue.worldHub.worldCells.end(), cell) !=
                        catalogue.worldHub.worldCells.end()) {
                        reader.Error(LineOf(item), where, "two world tiles stand on one cell");
                    }
                    catalogue.worldHub.worldCells.push_back(cell);
                }
            }
            if (list->size() != worldCount) {
                reader.Error(LineOf(*tiles), where,
                             "'tiles' has " + std::to_string(list->size()) + " cells for " +
                                 std::to_string(worldCount) + " worlds; give one per world, in play order");
            }
        } else {
            reader.WrongType(*tiles, "tiles", where, "a list of cells");
        }
    }
    const toml::node* paths = reader.Field(*hub, "paths", where, true);
    if (!paths) {
        return;
    }
    const auto* list = paths->as_array();
    if (!list) {
        reader.WrongType(*paths, "paths", where, "a list of world id pairs");
        return;
    }
    for (const toml::node& item : *list) {
        const auto* pair = item.as_array();
        if (!pair || pair->size() != 2 || !(*pair)[0].is_integer() || !(*pair)[1].is_integer()) {
            reader.Error(LineOf(item), where, "a path must name two world ids, e.g. [1, 2]");
            continue;
        }
        std::int32_t from = 0;
        std::int32_t to = 0;
        if (!reader.AsInt((*pair)[0], "paths", from, where) || !reader.AsInt((*pair)[1], "paths", to, where)) {
            continue;
        }
        bool ok = true;
        for (const std::int32_t id : {from, to}) {
            if (!catalogue.FindWorld(id)) {
                reader.Error(LineOf(item), where,
                             "a path leads to world " + std::to_string(id) + ", which the catalogue does not have");
                ok = false;
            }
        }
        if (ok) {
            catalogue.worldHub.paths.emplace_back(from, to);
        }
    }
}

// Checks across files: ids, theme names, next worlds and the allowed lists.
void CrossCheck(std::vector<DataError>& errors, GameCatalogue& catalogue, const std::vector<WorldSource>& sources)
{
    std::unordered_map<std::int32_t, std::string> levelOwner;
    if (catalogue.tutorialLevel) {
        levelOwner[catalogue.tutorialLevel->Id()] = "the tutorial";
    }
    std::unordered_map<std::int32_t, std::string> worldOwner;
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        const WorldSource& source = sources[w];
        if (world.id != 0) {
            const auto [it, inserted] = worldOwner.emplace(world.id, source.file);
            if (!inserted) {
                errors.push_back({source.file, source.worldLine,
                                  "world: two worlds have the id " + std::to_string(world.id) + " (also " + it->second +
                                      ")"});
            }
        }
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            const auto& level = world.levels[l];
            const auto [it, inserted] = levelOwner.emplace(level->Id(), source.file);
            if (!inserted) {
                errors.push_back({source.file, source.levelLines[l],
                                  "level " + std::to_string(level->Id()) + ": two levels have this id (also in " +
                                      it->second + ")"});
            }
        }
        const ThemeDefinition* theme = world.theme.empty() ? nullptr : catalogue.FindTheme(world.theme);
        if (!world.theme.empty() && !theme) {
            errors.push_back({source.file, source.themeLine, "world: unknown theme id '" + world.theme + "'"});
        }
        if (theme) {
            for (const std::string& reward : world.allowedRewards) {
                if (!theme->FindReward(reward)) {
                    errors.push_back({source.file, source.rewardsLine,
                                      "world: allowed reward '" + reward + "' is not a reward of theme '" +
                                          world.theme + "'"});
                }
            }
            for (const std::string& decoration : world.allowedDecorations) {
                if (!theme->FindDecoration(decoration)) {
                    errors.push_back({source.file, source.decorationsLine,
                                      "world: allowed decoration '" + decoration + "' is not a decoration of theme '" +
                                          world.theme + "'"});
                }
            }
        }
    }
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        if (world.nextWorld != 0 && worldOwner.count(world.nextWorld) == 0) {
            errors.push_back({sources[w].file, sources[w].nextWorldLine,
                              "world: next_world " + std::to_string(world.nextWorld) + " is not a world of the catalogue"});
        }
        if (world.nextWorld != 0 && world.nextWorld == world.id) {
            errors.push_back({sources[w].file, sources[w].nextWorldLine, "world: next_world names the world itself"});
        }
    }
}

}  // namespace

const DecorationDefinition* ThemeDefinition::FindDecoration(const std::string& decorationId) const
{
    for (const DecorationDefinition& d : decorations) {
        if (d.id == decorationId) {
            return &d;
        }
    }
    return nullptr;
}

const RewardDefinition* ThemeDefinition::FindReward(const std::string& rewardId) const
{
    for (const RewardDefinition& r : rewards) {
        if (r.id == rewardId) {
            return &r;
        }
    }
    return nullptr;
}

const WorldData* GameCatalogue::FindWorld(std::int32_t worldId) const
{
    for (const WorldData& world : worlds) {
        if (world.id == worldId) {
            return &world;
        }
    }
    return nullptr;
}

const ThemeDefinition* GameCatalogue::FindTheme(const std::string& themeId) const
{
    for (const ThemeDefinition& theme : themes) {
        if (theme.id == themeId) {
            return &theme;
        }
    }
    return nullptr;
}

const LevelData* GameCatalogue::FindLevel(std::int32_t levelId, int* worldIndex, int* levelIndex) const
{
    for (std::size_t w = 0; w < worlds.size(); ++w) {
        for (std::size_t l = 0; l < worlds[w].levels.size(); ++l) {
            if (worlds[w].levels[l]->Id() == levelId) {
                if (worldIndex) {
                    *worldIndex = static_cast<int>(w);
                }
                if (levelIndex) {
                    *levelIndex = static_cast<int>(l);
                }
                return worlds[w].levels[l].get();
            }
        }
    }
    if (tutorialLevel && tutorialLevel->Id() == levelId) {
        if (worldIndex) {
            *worldIndex = -1;
        }
        if (levelIndex) {
            *levelIndex = 0;
        }
        return tutorialLevel.get();
    }
    return nullptr;
}

const LevelSettingsByDifficulty::Entry& GameCatalogue::Preset(int index) const
{
    switch (index) {
    case 0: return presets.difficulty1;
    case 1: return presets.difficulty2;
    case 2: return presets.difficulty3;
    case 3: return presets.difficulty4;
    case 4: return presets.difficulty5;
    default: return presets.difficulty6;
    }
}

namespace {

// A world file is named relative to the data folder and must stay inside it: the catalogue is
// authored text, and a name like "/etc/x" or "../../x" would read a file the game never shipped.
std::optional<std::string> OutsideDataFolder(const std::string& name)
{
    const std::filesystem::path path(name);
    if (path.has_root_path()) {
        return "world file '" + name + "' is an absolute path; name it relative to the data folder";
    }
    const std::filesystem::path normal = path.lexically_normal();
    if (!normal.empty() && *normal.begin() == "..") {
        return "world file '" + name + "' lies outside the data folder";
    }
    return std::nullopt;
}

// The world files named by catalogue.toml, each with the line that names it.
std::vector<std::pair<std::string, int>> WorldFiles(FileReader& reader, const toml::table& root)
{
    std::vector<std::pair<std::string, int>> files;
    const toml::node* node = reader.Field(root, "worlds", "", true);
    if (!node) {
        return files;
    }
    const auto* array = node->as_array();
    if (!array) {
        reader.WrongType(*node, "worlds", "", "a list of texts");
        return files;
    }
    for (const toml::node& item : *array) {
        const auto* name = item.as_string();
        if (!name) {
            reader.WrongType(item, "worlds", "", "a list of texts");
            continue;
        }
        if (const auto problem = OutsideDataFolder(name->get())) {
            reader.Error(LineOf(item), "", *problem);
            continue;
        }
        files.emplace_back(name->get(), LineOf(item));
    }
    if (array->empty()) {
        reader.Error(LineOf(*node), "", "'worlds' names no world; the game needs at least one");
    }
    return files;
}

// Every level must route: the game has no way out of a board that can never be built.
void CheckRoutes(const GameCatalogue& catalogue, const std::string& catalogueFile, int tutorialLine,
                 const std::vector<WorldSource>& sources, std::uint64_t stepLimit, std::vector<DataError>& errors)
{
    LevelRouteCheck check(stepLimit);
    const auto checkLevel = [&](const LevelData& level, const std::string& file, int line) {
        const LevelParameters parameters = level.GetParameters();
        if (!check.Routes(parameters)) {
            errors.push_back({file, line, check.Failure(parameters)});
        }
    };
    if (catalogue.tutorialLevel) {
        checkLevel(*catalogue.tutorialLevel, catalogueFile, tutorialLine);
    }
    for (std::size_t w = 0; w < catalogue.worlds.size(); ++w) {
        const WorldData& world = catalogue.worlds[w];
        for (std::size_t l = 0; l < world.levels.size(); ++l) {
            checkLevel(*world.levels[l], sources[w].file, sources[w].levelLines[l]);
        }
    }
}

}  // namespace

CatalogueLoadResult LoadCatalogue(const std::filesystem::path& dataDirectory, const CatalogueLoadOptions& options)
{
    CatalogueLoadResult result;
    std::vector<DataError>& errors = result.errors;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(dataDirectory / "catalogue.toml", ec)) {
        // One line that says where the game looked, rather than one per missing file.
        const char* named = std::getenv("TUKO_CONTENT_DIR");
        const bool fromEnvironment = named && *named && dataDirectory == std::filesystem::path(named);
        errors.push_back({dataDirectory.string(), 0,
                          fromEnvironment ? "no game data here (catalogue.toml is missing), in the folder "
                                            "TUKO_CONTENT_DIR names"
                                          : "no game data here (catalogue.toml is missing); set TUKO_CONTENT_DIR "
                                            "to the folder that holds it"});
        return result;
    }

    auto catalogue = std::make_unique<GameCatalogue>();
    auto display = [&](const std::filesystem::path& relative) { return (dataDirectory / relative).string(); };

    if (auto themes = ParseFile(dataDirectory / "themes.toml", display("themes.toml"), errors)) {
        FileReader reader(display("themes.toml"), errors);
        ReadThemes(reader, *themes, *catalogue);
    }
    if (auto presets = ParseFile(dataDirectory / "presets.toml", display("presets.toml"), errors)) {
        FileReader reader(display("presets.toml"), errors);
        ReadPresets(reader, *presets, *catalogue);
    }

    std::vector<WorldSource> sources;
    const std::string catalogueFile = display("catalogue.toml");
    std::size_t worldFileCount = 0;
    int tutorialLine = 0;
    std::optional<toml::table> catalogueRoot = ParseFile(dataDirectory / "catalogue.toml", catalogueFile, errors);
    if (auto* root = catalogueRoot ? &*catalogueRoot : nullptr) {
        FileReader reader(catalogueFile, errors);
        reader.CheckKeys(*root, "", {"worlds", "tutorial", "world_hub"});
        if (const toml::table* tutorial = reader.Table(*root, "tutorial", "", true)) {
            catalogue->tutorialLevel = ReadLevel(reader, *tutorial, "tutorial level", false, nullptr);
            tutorialLine = LineOf(*tutorial);
        }
        const auto worldFiles = WorldFiles(reader, *root);
        worldFileCount = worldFiles.size();
        for (const auto& [worldFile, line] : worldFiles) {
            const std::string worldDisplay = display(worldFile);
            if (!std::filesystem::is_regular_file(dataDirectory / worldFile, ec)) {
                reader.Error(line, "", "world file '" + worldFile + "' is missing");
                continue;
            }
            if (auto worldRoot = ParseFile(dataDirectory / worldFile, worldDisplay, errors)) {
                FileReader worldReader(worldDisplay, errors);
                WorldData world;
                world.file = worldDisplay;
                WorldSource source;
                source.file = worldDisplay;
                ReadWorld(worldReader, *worldRoot, world, source);
                catalogue->worlds.push_back(std::move(world));
                sources.push_back(source);
            }
        }
    }
    if (catalogueRoot) {
        FileReader reader(catalogueFile, errors);
        ReadWorldHub(reader, *catalogueRoot, *catalogue, worldFileCount);
    }
    CrossCheck(errors, *catalogue, sources);
    // Routing is only worth trying on levels that read cleanly.
    if (errors.empty()) {
        CheckRoutes(*catalogue, catalogueFile, tutorialLine, sources, options.searchStepLimit, errors);
    }

    if (errors.empty()) {
        result.catalogue = std::move(catalogue);
    }
    return result;
}

}  // namespace tuko
