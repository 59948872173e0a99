/*
 * Checks that a seed fixes what the carver produces, and that a carved puzzle leads back to the
 * grid it was cut from. A full grid is drawn first and handed to carve, and SolutionCounter then
 * judges both.
 */
#include "puzzle/PuzzleCarver.h"

#include <gtest/gtest.h>

#include "puzzle/PuzzleText.h"
#include "puzzle/SolutionCounter.h"

namespace {

// Empty cells are ruled out first, because the count alone would also accept a puzzle with blanks
// and one solution.
bool isCompleteGrid(const SudokuGrid& grid)
{
    for (int cell = 0; cell < 81; ++cell) {
        if (grid.cells[cell / 9][cell % 9] == 0)
            return false;
    }
    return SolutionCounter::count(grid) == 1;
}

} // namespace

TEST(PuzzleCarverTest, TheSameSeedGivesTheSamePuzzles)
{
    PuzzleCarver first(7);
    PuzzleCarver second(7);
    PuzzleCarver other(8);
    const SudokuGrid grid = first.randomSolution();
    EXPECT_EQ(grid, second.randomSolution());
    EXPECT_NE(grid, other.randomSolution());
    // Each carver has made one draw by now, so both reach carve after the same calls.
    EXPECT_EQ(first.carve(grid), second.carve(grid));
}

// Carved puzzles keep the grid as their one solution, and every clue left
// is needed.
TEST(PuzzleCarverTest, CarvedPuzzlesAreUniqueAndMinimal)
{
    PuzzleCarver carver(2024);
    for (int round = 0; round < 5; ++round) {
        const SudokuGrid solution = carver.randomSolution();
        ASSERT_TRUE(isCompleteGrid(solution));
        const SudokuGrid puzzle = carver.carve(solution);
        ASSERT_EQ(SolutionCounter::count(puzzle), 1) << PuzzleText::format(puzzle);
        EXPECT_EQ(SolutionCounter::solve(puzzle).value(), solution);
        for (int cell = 0; cell < 81; ++cell) {
            if (puzzle.cells[cell / 9][cell % 9] == 0)
                continue;
            // A fresh copy for each clue, so clues are taken away one at a time.
            SudokuGrid fewer = puzzle;
            fewer.cells[cell / 9][cell % 9] = 0;
            EXPECT_EQ(SolutionCounter::count(fewer), 2) << cell;
        }
    }
}
