/*
 * Checks the subset search on boards made for it. Each test starts from emptyBoard, removes
 * candidates until a chosen subset stands in one row or column, and compares the returned step's
 * technique, rating and eliminations or placements with what that unit implies. The naked and
 * hidden cases run from tables for sizes 2 to 4, and the direct form is tried for a pair and a
 * triple. Eliminations are compared as sets of names, so their order does not matter.
 */
#include "puzzle/SubsetFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(SubsetFinderTest, NakedSubsetsClearTheirDigitsFromTheRestOfTheUnit)
{
    struct Case {
        int size;
        int row;
        std::vector<std::pair<int, std::vector<int>>> cells; // column, digits
        const char* technique;
        int rating;
    };
    // The triple and the quad leave only two digits in each cell: {1,2}, {2,3} and {1,3} are three
    // cells that share three digits, though none of them holds all three.
    const std::vector<Case> cases = {
        {2, 1, {{1, {1, 2}}, {2, {1, 2}}}, "naked-pair", 30},
        {3, 2, {{1, {1, 2}}, {5, {2, 3}}, {9, {1, 3}}}, "naked-triple", 36},
        {4, 9, {{1, {1, 2}}, {2, {2, 3}}, {3, {3, 4}}, {4, {1, 4}}}, "naked-quad", 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        CandidateGrid grid = emptyBoard();
        std::set<int> columns;
        std::set<int> digits;
        for (const auto& [column, kept] : c.cells) {
            keep(grid, at(c.row, column), kept);
            columns.insert(column);
            digits.insert(kept.begin(), kept.end());
        }
        // The pair case expects 7 other columns times 2 digits, 14 eliminations. Its cells r1c1
        // and r1c2 also share a box, yet the expected step covers the row alone.
        std::set<std::string> expected;
        for (int column = 1; column <= 9; ++column) {
            for (const int digit : digits) {
                if (!columns.contains(column))
                    expected.insert(name({at(c.row, column), digit}));
            }
        }
        const std::optional<TechniqueStep> step = SubsetFinder::naked(grid, c.size);
        ASSERT_TRUE(step);
        EXPECT_STREQ(step->technique, c.technique);
        EXPECT_EQ(step->rating, c.rating);
        EXPECT_EQ(names(step->eliminations), expected);
    }
}

TEST(SubsetFinderTest, HiddenSubsetsClearTheOtherDigitsFromTheirCells)
{
    struct Case {
        int size;
        std::vector<int> digits;
        std::vector<int> columns; // in row 3
        const char* technique;
        int rating;
    };
    const std::vector<Case> cases = {
        {2, {6, 7}, {2, 8}, "hidden-pair", 34},
        {3, {1, 5, 9}, {1, 4, 7}, "hidden-triple", 40},
        {4, {2, 3, 4, 8}, {3, 5, 6, 9}, "hidden-quad", 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        CandidateGrid grid = emptyBoard();
        for (int column = 1; column <= 9; ++column) {
            // Taking the subset's digits from the other columns confines them to the chosen ones:
            // in the pair case 6 and 7 are left only columns 2 and 8 of row 3.
            if (std::find(c.columns.begin(), c.columns.end(), column) == c.columns.end()) {
                for (const int digit : c.digits)
                    grid.eliminate(at(3, column), digit);
            }
        }
        // The chosen cells lose everything but the subset's digits: 2 cells times 7 digits for the
        // pair, 4 cells times 5 digits for the quad.
        std::set<std::string> expected;
        for (const int column : c.columns) {
            for (int digit = 1; digit <= 9; ++digit) {
                if (std::find(c.digits.begin(), c.digits.end(), digit) == c.digits.end())
                    expected.insert(name({at(3, column), digit}));
            }
        }
        const std::optional<TechniqueStep> step = SubsetFinder::hidden(grid, c.size);
        ASSERT_TRUE(step);
        EXPECT_STREQ(step->technique, c.technique);
        EXPECT_EQ(step->rating, c.rating);
        EXPECT_EQ(names(step->eliminations), expected);
        // Nothing else then has a single place in the row: not direct.
        EXPECT_FALSE(SubsetFinder::directHidden(grid, std::min(c.size, 3)));
    }
}

// A direct hidden subset places the digit it leaves alone in its unit and
// writes none of its eliminations down.
TEST(SubsetFinderTest, DirectHiddenSubsetsPlaceTheDigitTheyReveal)
{
    // With 1 and 2 struck from columns 3 to 9, both are left only r1c1 and r1c2 in row 1.
    CandidateGrid pair = emptyBoard();
    for (int column = 3; column <= 9; ++column)
        strike(pair, 1, {at(1, column)}), strike(pair, 2, {at(1, column)});
    // 3 can go to r1c1 and r1c3 only; the pair {1,2} in r1c1-r1c2 takes r1c1.
    for (int column = 2; column <= 9; ++column) {
        if (column != 3)
            strike(pair, 3, {at(1, column)});
    }
    std::optional<TechniqueStep> step = SubsetFinder::directHidden(pair, 2);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "direct-hidden-pair");
    EXPECT_EQ(step->rating, 20);
    EXPECT_EQ(names(step->placements), (std::set<std::string>{"r1c3=3"}));
    EXPECT_TRUE(step->eliminations.empty());

    // This subset is hidden in column 9 and not in its box: 4, 5 and 6 keep only r1c9, r2c9 and
    // r3c9 in the column, but can still go to the other cells of the box.
    CandidateGrid triple = emptyBoard();
    for (int row = 4; row <= 9; ++row) {
        for (const int digit : {4, 5, 6})
            triple.eliminate(at(row, 9), digit);
    }
    // 7 can go to r1c9 and r9c9 only; the triple takes r1c9.
    for (int row = 2; row <= 8; ++row)
        triple.eliminate(at(row, 9), 7);
    step = SubsetFinder::directHidden(triple, 3);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "direct-hidden-triple");
    EXPECT_EQ(step->rating, 25);
    EXPECT_EQ(names(step->placements), (std::set<std::string>{"r9c9=7"}));
}
