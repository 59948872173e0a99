#include "puzzle/UniquenessFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

// Corners r1c1, r1c5, r2c1, r2c5: two rows of one band, two boxes.
TEST(UniquenessFinderTest, TypeOneClearsThePairFromTheFourthCorner)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(1, 1), {1, 2});
    keep(grid, at(1, 5), {1, 2});
    keep(grid, at(2, 1), {1, 2});
    keep(grid, at(2, 5), {1, 2, 5, 7});
    const std::optional<TechniqueStep> step = UniquenessFinder::uniqueRectangle(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "unique-rectangle");
    EXPECT_EQ(step->rating, 45);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r2c5=1", "r2c5=2"}));
}

TEST(UniquenessFinderTest, TypeTwoClearsTheSharedExtraFromWhatSeesBothRoofs)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(1, 1), {1, 2});
    keep(grid, at(1, 5), {1, 2});
    keep(grid, at(2, 1), {1, 2, 8});
    keep(grid, at(2, 5), {1, 2, 8});
    const std::optional<TechniqueStep> step = UniquenessFinder::uniqueRectangle(grid);
    ASSERT_TRUE(step);
    std::set<std::string> expected;
    for (const int column : {2, 3, 4, 6, 7, 8, 9})
        expected.insert(name({at(2, column), 8}));
    EXPECT_EQ(names(step->eliminations), expected);
}

TEST(UniquenessFinderTest, TypeFourClearsTheOtherDigitWhenOneIsLockedInTheRoofs)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(1, 1), {1, 2});
    keep(grid, at(1, 5), {1, 2});
    keep(grid, at(2, 1), {1, 2, 4});
    keep(grid, at(2, 5), {1, 2, 6});
    // In row 2, digit 1 can only be in the roofs.
    for (const int column : {2, 3, 4, 6, 7, 8, 9})
        grid.eliminate(at(2, column), 1);
    const std::optional<TechniqueStep> step = UniquenessFinder::uniqueRectangle(grid);
    ASSERT_TRUE(step);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r2c1=2", "r2c5=2"}));
}

TEST(UniquenessFinderTest, FourBoxesMakeNoRectangleAndNoGrave)
{
    CandidateGrid spread = emptyBoard();
    for (const int cell : {at(1, 1), at(1, 5), at(5, 1)})
        keep(spread, cell, {1, 2});
    keep(spread, at(5, 5), {1, 2, 3});
    EXPECT_FALSE(UniquenessFinder::uniqueRectangle(spread));
    EXPECT_FALSE(UniquenessFinder::bivalueGrave(spread));
}
