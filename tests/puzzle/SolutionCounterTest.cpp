/*
 * Checks the solution counter and solver against shared puzzle lists, whose published counts and
 * solutions sit in parallel files matched by line index. Boards built by hand then cover clashing
 * givens, cell values outside the digit range, and the question whether a completion exists that
 * avoids one digit in one cell. sharedLines reads the lists and board turns a line into the grid
 * that SolutionCounter works on.
 */
#include "puzzle/SolutionCounter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "puzzle/PuzzleText.h"
#include "tests/puzzle/CandidateTestSupport.h"

using candidatetest::board;
using candidatetest::sharedLines;

TEST(SolutionCounterTest, CountsMatchThePublishedCountsUpToTheLimit)
{
    const std::vector<std::string> puzzles = sharedLines("test_puzzles.txt");
    const std::vector<std::string> counts = sharedLines("test_puzzles.counts.txt");
    const std::vector<std::string> solutions = sharedLines("test_puzzles.solutions.txt");
    // One index reads all the lists, so a length mismatch must stop the test before counts[i] runs
    // past the end.
    ASSERT_EQ(puzzles.size(), counts.size());
    for (std::size_t i = 0; i < puzzles.size(); ++i) {
        SCOPED_TRACE(puzzles[i]);
        const int published = std::stoi(counts[i]);
        // The result is capped at the limit: a puzzle published with 5 solutions gives 2 here and
        // 5 under the limit of 1000.
        EXPECT_EQ(SolutionCounter::count(board(puzzles[i]), 2), std::min(published, 2));
        EXPECT_EQ(SolutionCounter::count(board(puzzles[i]), 1000), std::min(published, 1000));
        const std::optional<SudokuGrid> solved = SolutionCounter::solve(board(puzzles[i]));
        EXPECT_EQ(solved.has_value(), published > 0);
        if (published == 1) {
            EXPECT_EQ(PuzzleText::format(*solved), solutions[i]);
        }
    }
}

TEST(SolutionCounterTest, HardPuzzlesSolveToTheirPublishedSolutions)
{
    for (const char* stem : {"top95", "hardest11", "forum_hardest_1106"}) {
        const std::vector<std::string> puzzles = sharedLines(std::string(stem) + ".txt");
        const std::vector<std::string> solutions = sharedLines(std::string(stem) + ".solutions.txt");
        ASSERT_EQ(puzzles.size(), solutions.size());
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            // Without a limit argument the multi-solution boards below give 2, so a 1 here does
            // mean a unique solution.
            EXPECT_EQ(SolutionCounter::count(board(puzzles[i])), 1) << puzzles[i];
            EXPECT_EQ(PuzzleText::format(SolutionCounter::solve(board(puzzles[i])).value()), solutions[i]);
        }
    }
    for (const std::string& puzzle : sharedLines("multi_solution_1000.txt"))
        ASSERT_EQ(SolutionCounter::count(board(puzzle)), 2) << puzzle;
}

TEST(SolutionCounterTest, ClashingGivensAndBadValuesHaveNoSolution)
{
    SudokuGrid clash;
    clash.cells[0][0] = 4;
    // Both 4s stand in column 0, so no filling of the empty cells can help.
    clash.cells[8][0] = 4;
    EXPECT_EQ(SolutionCounter::count(clash), 0);
    EXPECT_FALSE(SolutionCounter::solve(clash));
    SudokuGrid bad;
    bad.cells[3][3] = 12;
    EXPECT_EQ(SolutionCounter::count(bad), 0);
    bad.cells[3][3] = -1;
    EXPECT_EQ(SolutionCounter::count(bad), 0);
    // An empty board has far more than 5 completions, so the limit itself is the answer.
    EXPECT_EQ(SolutionCounter::count(SudokuGrid{}, 5), 5);
}

TEST(SolutionCounterTest, CompletionWithoutADigitTellsWhetherAClueIsForced)
{
    const std::string solution = sharedLines("top95.solutions.txt").front();
    std::string puzzle = sharedLines("top95.txt").front();
    const std::size_t cell = puzzle.find('0');
    ASSERT_NE(cell, std::string::npos);
    const int digit = solution[cell] - '0';
    // The puzzle has one solution: its digit is forced there.
    EXPECT_FALSE(SolutionCounter::hasCompletionWithout(board(puzzle), static_cast<int>(cell), digit));
    // The expression gives the next digit, wrapping 9 to 1, so it always differs from the
    // solution's digit. The published solution is then itself a completion without it.
    EXPECT_TRUE(SolutionCounter::hasCompletionWithout(board(puzzle), static_cast<int>(cell), digit % 9 + 1));
    // A filled cell has no other digit.
    const std::size_t given = puzzle.find_first_not_of('0');
    EXPECT_FALSE(SolutionCounter::hasCompletionWithout(board(puzzle), static_cast<int>(given), 1));
    // With the whole grid empty but that cell, other digits work.
    EXPECT_TRUE(SolutionCounter::hasCompletionWithout(SudokuGrid{}, 0, 1));
}
