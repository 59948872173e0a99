#include "puzzle/WingFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(WingFinderTest, XyWingClearsTheSharedDigitFromWhatSeesBothPincers)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(5, 5), {1, 2});
    keep(grid, at(5, 1), {1, 3});
    keep(grid, at(1, 5), {2, 3});
    const std::optional<TechniqueStep> step = WingFinder::xyWing(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "xy-wing");
    EXPECT_EQ(step->rating, 42);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r1c1=3"}));
    EXPECT_FALSE(WingFinder::xyzWing(grid));
}

TEST(WingFinderTest, XyzWingClearsTheSharedDigitFromWhatSeesAllThree)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(5, 5), {1, 2, 3});
    keep(grid, at(5, 4), {1, 3});
    keep(grid, at(2, 5), {2, 3});
    const std::optional<TechniqueStep> step = WingFinder::xyzWing(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "xyz-wing");
    EXPECT_EQ(step->rating, 44);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r4c5=3", "r6c5=3"}));
    EXPECT_FALSE(WingFinder::xyWing(grid));
}

TEST(WingFinderTest, PincersWithTheSameDigitsMakeNoWing)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(5, 5), {1, 2});
    keep(grid, at(5, 1), {1, 3});
    keep(grid, at(5, 9), {1, 3});
    EXPECT_FALSE(WingFinder::xyWing(grid));
}
