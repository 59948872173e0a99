#include "puzzle/PuzzleCarver.h"

#include <array>
#include <numeric>
#include <utility>

#include "puzzle/BoardUnits.h"
#include "puzzle/SolutionCounter.h"

namespace {

// Fills cells from index on, row-major, with digits tried in the orders
// given; false when some cell runs out of digits.
struct Filler {
    std::array<std::uint16_t, 9> rows{};
    std::array<std::uint16_t, 9> columns{};
    std::array<std::uint16_t, 9> boxes{};
    std::array<std::array<int, 9>, 81> orders{};
    SudokuGrid grid;

    bool fill(int cell)
    {
        if (cell == 81)
            return true;
        const int row = BoardUnits::rowOf(cell);
        const int column = BoardUnits::columnOf(cell);
        const int box = BoardUnits::boxOf(cell);
        const std::uint16_t used = static_cast<std::uint16_t>(rows[row] | columns[column] | boxes[box]);
        for (const int digit : orders[cell]) {
            const std::uint16_t bit = static_cast<std::uint16_t>(1u << (digit - 1));
            if ((used & bit) != 0)
                continue;
            rows[row] = static_cast<std::uint16_t>(rows[row] | bit);
            columns[column] = static_cast<std::uint16_t>(columns[column] | bit);
            boxes[box] = static_cast<std::uint16_t>(boxes[box] | bit);
            grid.cells[row][column] = digit;
            if (fill(cell + 1))
                return true;
            rows[row] = static_cast<std::uint16_t>(rows[row] & ~bit);
            columns[column] = static_cast<std::uint16_t>(columns[column] & ~bit);
            boxes[box] = static_cast<std::uint16_t>(boxes[box] & ~bit);
        }
        grid.cells[row][column] = 0;
        return false;
    }
};

// Fisher-Yates with plain modulo: std::shuffle's draws differ between
// standard libraries, and the level files must come out the same anywhere.
template <std::size_t N> void shuffle(std::array<int, N>& items, std::mt19937_64& random)
{
    for (std::size_t i = N - 1; i > 0; --i)
        std::swap(items[i], items[random() % (i + 1)]);
}

} // namespace

PuzzleCarver::PuzzleCarver(std::uint64_t seed)
    : random_(seed)
{
}

SudokuGrid PuzzleCarver::randomSolution()
{
    Filler filler;
    for (std::array<int, 9>& order : filler.orders) {
        std::iota(order.begin(), order.end(), 1);
        shuffle(order, random_);
    }
    // Row-major filling with a random order per cell always completes an
    // empty grid; backtracking stays shallow.
    filler.fill(0);
    return filler.grid;
}

SudokuGrid PuzzleCarver::carve(const SudokuGrid& solution)
{
    std::array<int, 81> cells{};
    std::iota(cells.begin(), cells.end(), 0);
    shuffle(cells, random_);
    SudokuGrid puzzle = solution;
    // Taking clues away only adds completions, so a clue that had to stay
    // once has to stay at the end: one pass leaves a minimal puzzle.
    for (const int cell : cells) {
        const int digit = puzzle.cells[cell / 9][cell % 9];
        puzzle.cells[cell / 9][cell % 9] = 0;
        if (SolutionCounter::hasCompletionWithout(puzzle, cell, digit))
            puzzle.cells[cell / 9][cell % 9] = digit;
    }
    return puzzle;
}

SudokuGrid PuzzleCarver::carveSymmetric(const SudokuGrid& solution)
{
    // Pairs k and 80 - k for k 0 to 40; the centre cell pairs with itself.
    std::array<int, 41> pairs{};
    std::iota(pairs.begin(), pairs.end(), 0);
    shuffle(pairs, random_);
    SudokuGrid puzzle = solution;
    for (const int cell : pairs) {
        const int mirror = 80 - cell;
        const int digit = puzzle.cells[cell / 9][cell % 9];
        const int mirrorDigit = puzzle.cells[mirror / 9][mirror % 9];
        puzzle.cells[cell / 9][cell % 9] = 0;
        puzzle.cells[mirror / 9][mirror % 9] = 0;
        if (SolutionCounter::count(puzzle, 2) != 1) {
            puzzle.cells[cell / 9][cell % 9] = digit;
            puzzle.cells[mirror / 9][mirror % 9] = mirrorDigit;
        }
    }
    return puzzle;
}

bool PuzzleCarver::isHalfTurnSymmetric(const SudokuGrid& puzzle)
{
    for (int cell = 0; cell < 81; ++cell) {
        const int mirror = 80 - cell;
        if ((puzzle.cells[cell / 9][cell % 9] == 0) != (puzzle.cells[mirror / 9][mirror % 9] == 0))
            return false;
    }
    return true;
}
