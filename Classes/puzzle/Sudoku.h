#pragma once

#include <optional>
#include <vector>

#include "puzzle/Random.h"
#include "puzzle/SudokuGrid.h"

// One node of a depth-first completion search: a copy of the board and its
// first empty cell in row-major order (9, 9 when there is none). A node never
// changes after construction. The searches return the node of the completed
// grid by value; no node outlives the search.
class Sudoku {
public:
    // The Random argument carries no state and is not kept.
    Sudoku(SudokuGrid grid, Random random);

    bool GetIsCompleted() const { return row_ == 9 && column_ == 9; }
    const SudokuGrid& getGrid() const { return grid_; }
    int getRow() const { return row_; }
    int getColumn() const { return column_; }

    // Replaces list with the digits 1 to 9, ascending, that appear in none of
    // the row, column and box of the first empty cell.
    void GetAvaibleNumbers(std::vector<int>& list) const;
    // Removes every entry equal to value, keeping the order of the rest.
    static void DeleteItem(std::vector<int>& list, int value);

    // Randomised completion: the first empty cell of each node tries its
    // candidates in an order shuffled with 2n draws of Next(n) (n candidates).
    // Draws exactly as a node-by-node search does. Nothing when no completion.
    std::optional<Sudoku> CalulateSudoKu() const;
    // Ordered completion: the first complete grid reached by always trying the
    // smallest digit first in the first empty cell, or nothing. Given digits
    // are only seen through candidates: clashing givens are not rejected, and
    // a grid without an empty cell is returned as it is.
    std::optional<Sudoku> CalulateSudoKuByOrder() const;

private:
    SudokuGrid grid_;
    int row_ = 9;
    int column_ = 9;
    Random random_;
};
