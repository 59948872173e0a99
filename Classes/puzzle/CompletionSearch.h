#pragma once

#include <optional>

#include "puzzle/Random.h"
#include "puzzle/SudokuGrid.h"

// The three completion searches of the puzzle engine, computed on bitmasks.
// Each returns exactly the completion that the node-by-node search it stands
// for returns first, or nothing when that search finds none.
//
// A completion fills every empty cell with a digit that appears nowhere else
// in the cell's row, column and box; digits already on the board are never
// checked against each other, so clashing givens are not rejected as such.
//
// The ordered and fewest-candidates searches walk their tree in its own order
// but skip every branch that constraint propagation proves to have no
// completion (a cell left without candidates, a digit left without a place in
// a unit that still needs it), and stop as soon as propagation leaves a single
// completion: skipping only dead branches keeps the first completion found.
// Stateless; safe from any thread except for the shuffled search's draws.
class CompletionSearch {
public:
    // First empty cell in row-major order, digits ascending.
    static std::optional<SudokuGrid> ordered(const SudokuGrid& grid);
    // The first empty cell with the fewest candidates (row-major among
    // equals), digits ascending, candidates recounted on the board as it
    // stands at each level.
    static std::optional<SudokuGrid> fewestCandidates(const SudokuGrid& grid);
    // First empty cell in row-major order; each node with n candidates
    // shuffles them with n swaps of (Next(n), Next(n)) before trying them.
    // Visits every node the plain search visits, so it draws exactly the same
    // numbers from random.
    static std::optional<SudokuGrid> shuffled(const SudokuGrid& grid, Random& random);
};
