/*
 * Builds a compact JSON text for a generated puzzle by appending strings, with no JSON library
 * behind it. Strings go through JsonString for escaping, coordinates through Cell, and loose sets
 * of cells through CellList, which sorts them so that the text does not depend on the order of the
 * container they came from. The solution and tile lists follow the tile map's own order instead.
 */
#include "BoardJson.h"

#include <algorithm>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "foundation/RandomSource.h"
#include "foundation/Utf8.h"
#include "puzzle/Puzzle.h"

namespace tuko::tools {

namespace {

std::string Cell(HexCoordinates c) { return "[" + std::to_string(c.Q) + "," + std::to_string(c.R) + "]"; }

// Orders by Q first and by R only on a tie, so (0,5) comes before (1,-2).
bool CellLess(HexCoordinates a, HexCoordinates b) { return a.Q != b.Q ? a.Q < b.Q : a.R < b.R; }

// Takes the vector by value because it sorts its own copy; an empty list gives "[]".
std::string CellList(std::vector<HexCoordinates> cells)
{
    std::sort(cells.begin(), cells.end(), CellLess);
    std::string out = "[";
    for (std::size_t i = 0; i < cells.size(); ++i) {
        out += (i ? "," : "") + Cell(cells[i]);
    }
    return out + "]";
}

}  // namespace

std::string JsonString(std::string_view text)
{
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        // The unsigned type matters: a negative char would pass the control character test and
        // index outside hex.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (std::uint32_t cp = 0; const std::size_t n = DecodeUtf8(text, i, cp)) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            // Only one byte is skipped, so reading resumes at the very next byte and a valid
            // character there is kept.
            out += "\\ufffd";
            ++i;
        }
    }
    return out + "\"";
}

std::string BoardJson(Puzzle& board)
{
    const LevelParameters& p = board.Parameters();
    std::string out = "{";
    out += "\"seed\":" + JsonString(p.Seed);
    out += ",\"seedHash\":" + std::to_string(StringSeedHash(std::string_view(p.Seed)));

    out += ",\"constraints\":[";
    const auto& constraints = board.PathConstraints();
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        const HexPathConstraint& c = constraints[i];
        out += std::string(i ? "," : "") + "{\"start\":" + Cell(c.Start) + ",\"goal\":" + Cell(c.Goal) +
               ",\"length\":" + std::to_string(c.Length) + ",\"value\":" + std::to_string(c.Value) + "}";
    }
    out += "]";

    out += ",\"removed\":" +
           CellList(std::vector<HexCoordinates>(board.RemovedTileCoordinates().begin(), board.RemovedTileCoordinates().end()));
    // Hidden cells are not read from a list: they are the initial cells that have no tile in the
    // map.
    std::vector<HexCoordinates> hidden;
    for (const HexCoordinates& c : board.InitialTileCoordinates()) {
        if (!board.GetTileMap().Contains(c)) {
            hidden.push_back(c);
        }
    }
    out += ",\"hidden\":" + CellList(hidden);

    out += ",\"solution\":[";
    // A flag rather than an index decides the comma, because cells without a required value are
    // skipped.
    bool first = true;
    for (const auto& [cell, tile] : board.GetTileMap()) {
        if (const std::int32_t* h = board.RequiredValuesByTile().Find(cell)) {
            out += std::string(first ? "" : ",") + "{\"cell\":" + Cell(cell) + ",\"hash\":" + std::to_string(*h) + "}";
            first = false;
        }
    }
    out += "]";

    out += ",\"tiles\":[";
    first = true;
    for (const auto& [cell, tile] : board.GetTileMap()) {
        out += std::string(first ? "" : ",") + "{\"cell\":" + Cell(cell) + ",\"index\":" + std::to_string(tile->Index()) +
               ",\"sides\":[";
        for (int d = 0; d < 6; ++d) {
            out += (d ? "," : "") + std::to_string(tile->GetDirectionValue(d));
        }
        out += std::string("],\"locked\":") + (tile->IsLocked ? "true" : "false") +
               ",\"goal\":" + std::to_string(tile->GoalValue) + "}";
        first = false;
    }
    out += "]";

    out += std::string(",\"solved\":") + (board.CheckSolved() ? "true" : "false");
    Tile* a = nullptr;
    Tile* b = nullptr;
    out += ",\"hint\":";
    // The two tiles are dereferenced only when a hint was found; otherwise the field is null.
    out += board.TryGetHintTiles(a, b) ? "[" + Cell(a->Coordinates) + "," + Cell(b->Coordinates) + "]" : "null";
    return out + "}";
}

}  // namespace tuko::tools
