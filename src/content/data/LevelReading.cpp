/*
 * Builds levels and difficulty presets from parsed TOML tables. ReadLevel and ReadPresets both get
 * the board from ReadBoard and then let CheckCounts compare the path and hidden-tile counts with
 * it. Mistakes go to the TomlFieldReader under the name of the level or preset, and reading
 * carries on where it still makes sense, so one pass can report several. The order matters: a
 * layout is measured against a size that has been read, and counts against a board that has passed
 * its own checks.
 */
#include "content/data/LevelReading.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "puzzle/BoardLayout.h"

namespace tuko::detail {

namespace {

// Hide candidates of a layout: cells with all six neighbours on the board, end cells excepted.
int CountHideCandidates(const LevelParameters& parameters)
{
    // The board's cells go into a set so that each neighbour test is a lookup.
    BoardLayout layout(parameters);
    std::vector<HexCoordinates> cells;
    layout.GetCoordinates(cells);
    std::unordered_set<HexCoordinates> board(cells.begin(), cells.end());
    std::unordered_set<HexCoordinates> ends;
    // Width and height are the highest indices, not the counts, so each side has one cell more:
    // width 4 and height 3 make 5 x 4 = 20.
    const std::size_t count = static_cast<std::size_t>(parameters.Width + 1) * static_cast<std::size_t>(parameters.Height + 1);
    for (int q = 0; q <= parameters.Width; ++q) {
        for (int k = 0; k <= parameters.Height; ++k) {
            // The layout runs column by column: with height 3, column 2 and row 1 is at 2 * 4 + 1
            // = 9.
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
        // A single missing neighbour rules the cell out, so cells on the rim or beside a gap are
        // not counted.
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
std::shared_ptr<BoardLayoutData> ReadBoard(TomlFieldReader& reader, const toml::table& table, const std::string& where)
{
    // Returned only if everything checked here holds; otherwise the mistakes have been reported
    // and the result is null.
    auto board = std::make_shared<BoardLayoutData>();
    bool ok = reader.IntInRange(table, "width", board->width, where, true, 0, 63);
    // The read stands before "&& ok" so that it still runs after an earlier failure and reports
    // its own mistake. The other way round, && would skip it.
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
        // The length and the types are tested together, so the loop below can index three integers
        // without further checks.
        if (!array || array->size() != 3 || !array->is_homogeneous(toml::node_type::integer)) {
            reader.Error(LineOf(*node), where, "'path_length_offsets' must be three whole numbers");
            ok = false;
        } else {
            // Writes into the list the board already has, so a level without this key keeps the
            // default offsets.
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
            // Needs a valid height to compare with, hence the test of ok. Since ok turns false
            // here, only the first column of wrong length is reported. Height 4 needs columns of 5
            // cells.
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
    // Stops before the size check, because a failed width or height would make the expected cell
    // count meaningless.
    if (!ok) {
        return nullptr;
    }

    const std::size_t expected =
        static_cast<std::size_t>(board->width + 1) * static_cast<std::size_t>(board->height + 1);
    // For a layout given as one text this is the only length check. Width 4 and height 3 need 20
    // characters.
    if (layout.size() != expected) {
        reader.Error(LineOf(*layoutNode), where,
                     "layout has " + std::to_string(layout.size()) + " cells, a " + std::to_string(board->width + 1) +
                         " x " + std::to_string(board->height + 1) + " board needs " + std::to_string(expected));
        return nullptr;
    }
    // The reported position counts from 0 through the joined text: with height 3, cell 6 is column
    // 1, row 2, because 6 = 1 * 4 + 2.
    const auto bad = layout.find_first_not_of("01234");
    if (bad != std::string::npos) {
        reader.Error(LineOf(*layoutNode), where,
                     std::string("layout cell ") + std::to_string(bad) + " is '" + layout[bad] +
                         "'; cells are 0 (none), 1 (plain) or 2, 3, 4 (waterway ends)");
        return nullptr;
    }
    // A waterway may be absent from the layout, so zero marks are fine, but a single end or a
    // third one is not. Subtracting '1' turns mark '2' into waterway 1 and '4' into waterway 3.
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
bool CheckCounts(TomlFieldReader& reader, const toml::table& table, const std::string& where,
                 const BoardLayoutData& board, std::int32_t pathCount, std::int32_t hiddenTiles)
{
    // ReadBoard lets through either no marks or two of each kind, so this counts the waterways the
    // board has. A layout with marks 2 and 3 has two pairs and refuses a path_count of 3.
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
    // Scratch parameters with just the size and layout, for counting which cells can be hidden.
    LevelParameters parameters;
    parameters.Width = board.width;
    parameters.Height = board.height;
    parameters.Layout = board.layout;
    const int candidates = CountHideCandidates(parameters);
    if (hiddenTiles > candidates) {
        reader.Error(LineOf(table), where,
                     "hidden_tiles is " + std::to_string(hiddenTiles) + " but the board has only " +
                         std::to_string(candidates) + " inner cells that can be hidden");
        // Both counts are tested before returning, so a level with two wrong counts hears of both.
        ok = false;
    }
    return ok;
}

}  // namespace

std::shared_ptr<LevelData> ReadLevel(TomlFieldReader& reader, const toml::table& table,
                                     const std::string& fallbackWhere, bool onHub, HexCoordinates* hubCell)
{
    // The id is read first so that later messages can say "level 12"; without one they use the
    // caller's fallback name.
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
    // The test of ok comes first because the message dereferences the "seed" node, which must
    // exist.
    if (ok && level->_seed.empty()) {
        reader.Error(LineOf(*table.get("seed")), where, "'seed' is empty");
        ok = false;
    }
    ok = reader.IntInRange(table, "difficulty", level->difficultyRating, where, true, 0, 5) && ok;
    // Optional keys are read only when present; an absent one keeps the default that LevelData
    // starts with and does not count as a failure.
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
        // hubCell must not be null when onHub is true. The tutorial passes false and null.
        ok = reader.CellField(table, "hub", *hubCell, where, true) && ok;
    }
    // Read even if a field above failed, so that the board's mistakes show up in the same run.
    auto board = ReadBoard(reader, table, where);
    if (!board) {
        return nullptr;
    }
    // The counts are compared only after all fields were read properly, since a rejected number
    // would lead to a misleading second error.
    if (!ok || !CheckCounts(reader, table, where, *board, level->_pathCount, level->_hiddenTiles)) {
        return nullptr;
    }
    level->_boardData = std::move(board);
    return level;
}

void ReadPresets(TomlFieldReader& reader, const toml::table& root, GameCatalogue& catalogue)
{
    // Lets the loop reach the separately named members by index: i = 0 pairs the key "difficulty1"
    // with the first entry.
    LevelSettingsByDifficulty::Entry* entries[6] = {
        &catalogue.presets.difficulty1, &catalogue.presets.difficulty2, &catalogue.presets.difficulty3,
        &catalogue.presets.difficulty4, &catalogue.presets.difficulty5, &catalogue.presets.difficulty6};
    reader.CheckKeys(root, "", {"difficulty1", "difficulty2", "difficulty3", "difficulty4", "difficulty5",
                                "difficulty6"});
    for (int i = 0; i < 6; ++i) {
        const std::string key = "difficulty" + std::to_string(i + 1);
        const toml::table* table = reader.Table(root, key, "", true);
        if (!table) {
            // Goes on with the remaining presets, so each missing table is reported.
            continue;
        }
        reader.CheckKeys(*table, key,
                         {"path_count", "extra_path_length", "locked_tiles", "hidden_tiles", "width", "height",
                          "layout", "tile_offset", "scale_offset", "path_length_offsets"});
        LevelSettingsByDifficulty::Entry& entry = *entries[i];
        // Unlike in a level, the counts are required here, so a preset has to state all four.
        reader.IntInRange(*table, "path_count", entry.pathCount, key, true, 1, 3);
        reader.IntInRange(*table, "extra_path_length", entry.extraPathLength, key, true, 0, 64);
        reader.IntInRange(*table, "locked_tiles", entry.lockedTiles, key, true, 0, 4096);
        reader.IntInRange(*table, "hidden_tiles", entry.hiddenTiles, key, true, 0, 4096);
        if (auto board = ReadBoard(reader, *table, key)) {
            // The result is not needed: a failed check has already put an error in the shared
            // list, and LoadCatalogue then withholds the whole catalogue. It must run before the
            // move below, which empties `board`.
            CheckCounts(reader, *table, key, *board, entry.pathCount, entry.hiddenTiles);
            entry.boardData = std::move(board);
        }
    }
}

}  // namespace tuko::detail
