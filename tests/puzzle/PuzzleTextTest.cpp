/*
 * Checks that an 81-character string and a grid convert into each other, that a dot is read only
 * when the second argument is true, and that other input is refused.
 */
#include "puzzle/PuzzleText.h"

#include <gtest/gtest.h>
#include <string>

TEST(PuzzleTextTest, ReadsAndWritesEightyOneCells)
{
    std::string text(81, '0');
    text[0] = '9';
    // Index 80 is row 80 / 9 = 8, column 80 % 9 = 8.
    text[80] = '1';
    const std::optional<SudokuGrid> grid = PuzzleText::parse(text);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->cells[0][0], 9);
    EXPECT_EQ(grid->cells[8][8], 1);
    EXPECT_EQ(grid->cells[4][4], 0);
    EXPECT_EQ(PuzzleText::format(*grid), text);

    std::string dotted = text;
    dotted[40] = '.';
    EXPECT_FALSE(PuzzleText::parse(dotted));
    EXPECT_EQ(PuzzleText::format(PuzzleText::parse(dotted, true).value()), text);
}

TEST(PuzzleTextTest, RejectsAnythingElse)
{
    const std::string good(81, '0');
    // Dropping one zero before adding a character keeps the length at 81.
    for (const std::string& bad : {std::string(), good.substr(1), good + "0", good.substr(1) + "x",
             good.substr(1) + "\r", good.substr(1) + "-", good.substr(1) + " "})
        EXPECT_FALSE(PuzzleText::parse(bad, true)) << bad;
}

TEST(PuzzleTextTest, WritesValuesOutsideTheDigitsAsEmpty)
{
    SudokuGrid grid;
    grid.cells[0][1] = 42;
    grid.cells[0][2] = -3;
    grid.cells[0][3] = 7;
    EXPECT_EQ(PuzzleText::format(grid).substr(0, 5), "00070");
}
