#pragma once

#include <optional>

#include "puzzle/SudokuGrid.h"

// Plain backtracking over the empty cell with the fewest candidates.
class SudokuSolver {
public:
    static std::optional<SudokuGrid> solve(const SudokuGrid& board);
};
