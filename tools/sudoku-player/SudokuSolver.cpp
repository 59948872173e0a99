/*
 * Solves a board by depth-first search, with one bit mask of used digits for each row, column and
 * box. solve loads the givens through place, refusing a digit out of range or one that clashes,
 * and then run fills the empty cells recursively in the same grid. The masks must match the grid
 * at every step, so cells change only through place and clear.
 */
#include "SudokuSolver.h"

#include <bit>

namespace {

constexpr unsigned kAllDigits = 0x3FE; // bits 1..9

struct Search {
    SudokuGrid grid;
    unsigned rows[9] = {};
    unsigned cols[9] = {};
    unsigned boxes[9] = {};

    // Integer division drops the remainder: row 4, column 7 gives 3 + 2, box 5.
    static int box(int row, int col) { return row / 3 * 3 + col / 3; }

    void place(int row, int col, int digit)
    {
        grid.cells[row][col] = digit;
        rows[row] |= 1u << digit;
        cols[col] |= 1u << digit;
        boxes[box(row, col)] |= 1u << digit;
    }
    // Clearing the bits is right only because place was given a candidate, so no other cell of
    // these units holds the digit.
    void clear(int row, int col, int digit)
    {
        grid.cells[row][col] = 0;
        rows[row] &= ~(1u << digit);
        cols[col] &= ~(1u << digit);
        boxes[box(row, col)] &= ~(1u << digit);
    }
    unsigned candidates(int row, int col) const { return kAllDigits & ~(rows[row] | cols[col] | boxes[box(row, col)]); }

    bool run()
    {
        int bestRow = -1;
        int bestCol = -1;
        // Above the nine candidates a cell can have, so the first empty cell always replaces it.
        int bestCount = 10;
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 9; ++col) {
                if (grid.cells[row][col] != 0)
                    continue;
                const int count = std::popcount(candidates(row, col));
                if (count < bestCount) {
                    bestRow = row;
                    bestCol = col;
                    bestCount = count;
                }
            }
        }
        if (bestRow < 0)
            return true;
        // A cell without candidates has the lowest count and is chosen at once; the loop then
        // tries nothing and the caller backtracks.
        const unsigned options = candidates(bestRow, bestCol);
        for (int digit = 1; digit <= 9; ++digit) {
            if ((options & (1u << digit)) == 0)
                continue;
            place(bestRow, bestCol, digit);
            if (run())
                return true;
            clear(bestRow, bestCol, digit);
        }
        return false;
    }
};

} // namespace

std::optional<SudokuGrid> SudokuSolver::solve(const SudokuGrid& board)
{
    Search search;
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 9; ++col) {
            const int digit = board.cells[row][col];
            if (digit < 0 || digit > 9)
                return std::nullopt;
            if (digit == 0)
                continue;
            if ((search.candidates(row, col) & (1u << digit)) == 0)
                return std::nullopt;
            search.place(row, col, digit);
        }
    }
    // Stops at the first solution and does not tell whether there are others.
    if (!search.run())
        return std::nullopt;
    return search.grid;
}
