/*
 * Turns saved text into a SavedGame and lays that game onto a board. TryParse splits the text at
 * semicolons, reads the three leading numbers and then one placement per tile. ApplyTo pairs
 * placements with tiles by position in the board's map order, so the board must still have its
 * freshly built arrangement. Both are all-or-nothing: the output or the board changes only after
 * the checks have passed.
 */
#include "puzzle/SavedGame.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "puzzle/Puzzle.h"

namespace tuko {

namespace {

// Empty pieces are kept, so "1;;2" gives three parts and empty text gives one. The parts are views
// into text and need its characters to stay alive.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// The whole text as one number of T; a leading '+' is allowed.
template <class T>
bool Parse(std::string_view text, T& out)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end pointer must reach the end of the text, so "12x" fails although 12 was read.
    return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

bool ParseNumber(std::string_view text, double& out)
{
    // from_chars also reads "inf" and "nan", which cannot serve as a play time.
    return Parse(text, out) && std::isfinite(out);
}

// "q,r", and '_' with anything after it for a locked tile.
bool ParsePlacement(std::string_view field, SavedGame::Placement& out)
{
    const std::size_t mark = field.find('_');
    out.Locked = mark != std::string_view::npos;
    const std::string_view cell = field.substr(0, mark);
    const std::size_t comma = cell.find(',');
    std::int32_t q = 0;
    std::int32_t r = 0;
    if (comma == std::string_view::npos || !Parse(cell.substr(0, comma), q) ||
        !Parse(cell.substr(comma + 1), r)) {
        return false;
    }
    out.Cell = HexCoordinates(q, r);
    return true;
}

}  // namespace

bool SavedGame::TryParse(std::string_view text, SavedGame& out)
{
    const std::vector<std::string_view> fields = Split(text, ';');
    SavedGame game;
    if (fields.size() < 3 || !Parse(fields[0], game.LevelId) || !ParseNumber(fields[1], game.Seconds) ||
        game.Seconds < 0.0 || !Parse(fields[2], game.HintsUsed) || game.HintsUsed < 0) {
        return false;
    }
    game.Tiles.resize(fields.size() - 3);
    for (std::size_t k = 3; k < fields.size(); ++k) {
        if (!ParsePlacement(fields[k], game.Tiles[k - 3])) {
            return false;
        }
    }
    out = std::move(game);
    return true;
}

bool SavedGame::ApplyTo(Puzzle& board) const
{
    // The tiles are listed before Rearrange, because afterwards the map yields them by their new
    // cells and Tiles[k] would lock the wrong one.
    std::vector<Tile*> order;
    std::vector<HexCoordinates> cells;
    order.reserve(Tiles.size());
    cells.reserve(Tiles.size());
    for (const auto& [cell, tile] : board.GetTileMap()) {
        order.push_back(tile);
    }
    for (const Placement& placement : Tiles) {
        cells.push_back(placement.Cell);
    }
    if (!board.Rearrange(cells)) {
        return false;
    }
    // Rearrange succeeded, so Tiles and order have the same length and Tiles[k] is in range.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (Tiles[k].Locked) {
            order[k]->IsLocked = true;
        }
    }
    board.SetHintsUsed(HintsUsed);
    return true;
}

}  // namespace tuko
