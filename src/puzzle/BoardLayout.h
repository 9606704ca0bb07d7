#pragma once

#include <cstdint>
#include <vector>

#include "foundation/HexCoordinates.h"
#include "puzzle/HexPathConstraint.h"
#include "puzzle/LevelParameters.h"

namespace tuko {

// Reads a layout text: column by column, one character per cell, odd columns half a cell up.
// '0' (or below) is no cell, '2'..'4' mark the end cells of waterway pairs 0..2, anything else
// above '0' is a plain cell.
class BoardLayout {
public:
    explicit BoardLayout(LevelParameters parameters) : _parameters(std::move(parameters)) {}

    const LevelParameters& Parameters() const { return _parameters; }

    // Appends the board's cells in reading order; returns the characters read.
    int GetCoordinates(std::vector<HexCoordinates>& list) const;
    // Appends the waterway constraints; returns the pairs that have two end cells.
    int GetPathConstraints(std::vector<HexPathConstraint>& list) const;

    // The cell a layout character at (column, row) stands for.
    static HexCoordinates CellAt(int column, int row);

private:
    template <class F>
    void ForEachCell(F&& visit) const;

    LevelParameters _parameters;
};

}  // namespace tuko
