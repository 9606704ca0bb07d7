/*
 * Turns the layout text into hex cells and waterway constraints. ForEachCell walks the text and
 * hands each character with its cell to both readers, so they share one reading order.
 */
#include "puzzle/BoardLayout.h"

#include <array>

namespace tuko {

HexCoordinates BoardLayout::CellAt(int column, int row)
{
    // floor(column / 2) for columns that may be negative in tools' hands.
    const int half = column >= 0 ? column / 2 : -((-column + 1) / 2);
    // Column 3 has half 1, so row 2 becomes (3, 1); column -3 has half -2, where plain division
    // would give -1.
    return HexCoordinates(column, row - half);
}

template <class F>
void BoardLayout::ForEachCell(F&& visit) const
{
    const int rows = _parameters.Height + 1;
    const std::string& layout = _parameters.Layout;
    // Width and Height are last indices, not counts: Height 4 means 5 characters per column, and
    // column 2, row 3 reads character 13.
    for (int q = 0; q <= _parameters.Width; ++q) {
        for (int k = 0; k <= _parameters.Height; ++k) {
            const std::size_t index = static_cast<std::size_t>(q) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(k);
            // A short layout is an authoring error; missing characters read as no cell.
            const char c = index < layout.size() ? layout[index] : '0';
            visit(c, CellAt(q, k));
        }
    }
}

int BoardLayout::GetCoordinates(std::vector<HexCoordinates>& list) const
{
    ForEachCell([&](char c, HexCoordinates cell) {
        if (static_cast<unsigned char>(c) > static_cast<unsigned char>('0')) {
            list.push_back(cell);
        }
    });
    return (_parameters.Width + 1) * (_parameters.Height + 1);
}

int BoardLayout::GetPathConstraints(std::vector<HexPathConstraint>& list) const
{
    std::array<std::vector<HexCoordinates>, 3> ends;
    ForEachCell([&](char c, HexCoordinates cell) {
        if (c >= '2' && c <= '4') {
            ends[static_cast<std::size_t>(c - '2')].push_back(cell);
        }
    });
    int pairs = 0;
    const auto& offsets = _parameters.PathLengthOffsets;
    for (int p = 0; p < 3; ++p) {
        const auto& cells = ends[static_cast<std::size_t>(p)];
        if (cells.size() < 2) {
            continue;
        }
        ++pairs;
        // A missing offset is an authoring error; it reads as 0 rather than past the array.
        const std::int32_t offset =
            offsets && static_cast<std::size_t>(p) < offsets->size() ? (*offsets)[static_cast<std::size_t>(p)] : 0;
        // A negative offset leaves the pair out of the list, though it still counts in the return
        // value.
        if (offset < 0) {
            continue;
        }
        // Only the first two cells read are used. Ends 4 apart with offset 2 give length 6; p + 1
        // avoids 0, which the route search takes for a free side.
        list.push_back({cells[1], cells[0], HexCoordinates::Distance(cells[0], cells[1]) + offset, p + 1});
    }
    return pairs;
}

}  // namespace tuko
