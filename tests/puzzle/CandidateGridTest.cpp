#include "puzzle/CandidateGrid.h"

#include <gtest/gtest.h>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(CandidateGridTest, GivensStrikeTheirDigitFromTheirPeers)
{
    SudokuGrid puzzle;
    puzzle.cells[0][0] = 5;
    puzzle.cells[4][4] = 3;
    const CandidateGrid grid(puzzle);
    EXPECT_EQ(grid.emptyCount(), 79);
    EXPECT_EQ(grid.value(at(1, 1)), 5);
    EXPECT_EQ(grid.candidates(at(1, 1)), 0);
    EXPECT_FALSE(grid.hasCandidate(at(1, 9), 5));
    EXPECT_FALSE(grid.hasCandidate(at(9, 1), 5));
    EXPECT_FALSE(grid.hasCandidate(at(3, 3), 5));
    EXPECT_TRUE(grid.hasCandidate(at(4, 4), 5));
    EXPECT_FALSE(grid.hasCandidate(at(4, 4), 3));
    EXPECT_EQ(grid.candidates(at(9, 9)), CandidateGrid::kAllDigits);
    EXPECT_TRUE(grid.unitHolds(0, 5));
    EXPECT_EQ(grid.toGrid(), puzzle);
}

TEST(CandidateGridTest, PlacementsAndEliminationsOnlyShrinkTheMarks)
{
    CandidateGrid grid = emptyBoard();
    EXPECT_TRUE(grid.eliminate(at(1, 1), 9));
    EXPECT_FALSE(grid.eliminate(at(1, 1), 9));
    EXPECT_EQ(grid.positions(0, 9), 0x1FE);
    grid.place(at(1, 2), 9);
    EXPECT_EQ(grid.positions(0, 9), 0);
    EXPECT_TRUE(grid.unitHolds(0, 9));
    EXPECT_EQ(grid.emptyCount(), 80);
    // Placing into a filled cell changes nothing.
    grid.place(at(1, 2), 4);
    EXPECT_EQ(grid.value(at(1, 2)), 9);
    EXPECT_TRUE(grid.isConsistent());

    TechniqueStep step;
    step.placements.push_back({at(9, 9), 1});
    step.eliminations.push_back({at(9, 8), 2});
    grid.apply(step);
    EXPECT_EQ(grid.value(at(9, 9)), 1);
    EXPECT_FALSE(grid.hasCandidate(at(9, 8), 2));
    EXPECT_FALSE(grid.hasCandidate(at(9, 8), 1));
}

TEST(CandidateGridTest, ACellOrADigitWithoutAPlaceIsInconsistent)
{
    CandidateGrid cell = emptyBoard();
    keep(cell, at(2, 2), {});
    EXPECT_FALSE(cell.isConsistent());

    CandidateGrid digit = emptyBoard();
    for (int column = 1; column <= 9; ++column)
        digit.eliminate(at(7, column), 4);
    EXPECT_FALSE(digit.isConsistent());
}
