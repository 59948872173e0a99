/*
 * Checks the finders for single placements on boards prepared to have a known answer: a solved
 * grid with one hole, or an empty board whose candidates are struck out until one place or one
 * digit is left. Each step found is judged by its rating and its placements.
 */
#include "puzzle/SingleFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "puzzle/BoardUnits.h"
#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

namespace {

const std::string kSolved = "652483917978162435314975628825736149791824563436519872269348751547291386183657294";

} // namespace

TEST(SingleFinderTest, FullHouseIsTheLastEmptyCellOfAUnit)
{
    std::string text = kSolved;
    // Index 40 is row 4, column 4 counted from 0, which the step names write as r5c5. The digit
    // removed there is 2.
    text[40] = '0';
    const std::optional<TechniqueStep> step = SingleFinder::fullHouse(CandidateGrid(board(text)));
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "full-house");
    EXPECT_EQ(step->rating, 10);
    EXPECT_EQ(names(step->placements), (std::set<std::string>{"r5c5=2"}));
}

TEST(SingleFinderTest, HiddenSinglesInBoxesComeBeforeLines)
{
    CandidateGrid grid = emptyBoard();
    // 7 has one place in row 9 (r9c9) and one in box 5 (r5c5).
    for (int column = 1; column <= 8; ++column)
        grid.eliminate(at(9, column), 7);
    for (const int cell : BoardUnits::cellsOf(BoardUnits::boxUnit(4))) {
        if (cell != at(5, 5))
            grid.eliminate(cell, 7);
    }
    const std::optional<TechniqueStep> box = SingleFinder::hiddenSingleInBox(grid);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rating, 12);
    EXPECT_EQ(names(box->placements), (std::set<std::string>{"r5c5=7"}));
    // Row 5 and column 5 still admit 7 outside box 5, so r5c5 is single in its box only. Row 9 is
    // the one line with a lone place.
    const std::optional<TechniqueStep> line = SingleFinder::hiddenSingleInLine(grid);
    ASSERT_TRUE(line);
    EXPECT_STREQ(line->technique, "hidden-single");
    EXPECT_EQ(line->rating, 15);
    EXPECT_EQ(names(line->placements), (std::set<std::string>{"r9c9=7"}));
    EXPECT_EQ(SingleFinder::loneCell(grid, BoardUnits::rowUnit(8), 7), (TechniqueStep::Mark{at(9, 9), 7}));
    // Row 1 lost no candidates, so 7 has many places there.
    EXPECT_FALSE(SingleFinder::loneCell(grid, BoardUnits::rowUnit(0), 7));
}

TEST(SingleFinderTest, NakedSingleIsACellWithOneCandidate)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(3, 4), {8});
    const std::optional<TechniqueStep> step = SingleFinder::nakedSingle(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "naked-single");
    EXPECT_EQ(step->rating, 23);
    EXPECT_EQ(names(step->placements), (std::set<std::string>{"r3c4=8"}));
    EXPECT_FALSE(SingleFinder::nakedSingle(emptyBoard()));
    EXPECT_FALSE(SingleFinder::hiddenSingleInBox(emptyBoard()));
    EXPECT_FALSE(SingleFinder::fullHouse(emptyBoard()));
}
