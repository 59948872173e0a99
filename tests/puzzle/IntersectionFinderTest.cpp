#include "puzzle/IntersectionFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

namespace {

// Digit 4 in box 1 only on row 1.
CandidateGrid pointingBoard()
{
    CandidateGrid grid = emptyBoard();
    strike(grid, 4, {at(2, 1), at(2, 2), at(2, 3), at(3, 1), at(3, 2), at(3, 3)});
    return grid;
}

} // namespace

TEST(IntersectionFinderTest, PointingClearsTheRestOfTheLine)
{
    const std::optional<TechniqueStep> step = IntersectionFinder::pointing(pointingBoard());
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "pointing");
    EXPECT_EQ(step->rating, 26);
    EXPECT_EQ(
        names(step->eliminations), (std::set<std::string>{"r1c4=4", "r1c5=4", "r1c6=4", "r1c7=4", "r1c8=4", "r1c9=4"}));
    EXPECT_FALSE(IntersectionFinder::directPointing(pointingBoard()));
}

TEST(IntersectionFinderTest, ClaimingClearsTheRestOfTheBox)
{
    CandidateGrid grid = emptyBoard();
    strike(grid, 6, {at(5, 1), at(5, 2), at(5, 3), at(5, 7), at(5, 8), at(5, 9)});
    const std::optional<TechniqueStep> step = IntersectionFinder::claiming(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "claiming");
    EXPECT_EQ(step->rating, 28);
    EXPECT_EQ(
        names(step->eliminations), (std::set<std::string>{"r4c4=6", "r4c5=6", "r4c6=6", "r6c4=6", "r6c5=6", "r6c6=6"}));
}

TEST(IntersectionFinderTest, DirectPointingPlacesTheDigitLeftAloneInABox)
{
    CandidateGrid grid = pointingBoard();
    // Box 2 keeps 4 at r1c4 and r2c5; the pointing takes r1c4.
    strike(grid, 4, {at(1, 5), at(1, 6), at(2, 4), at(2, 6), at(3, 4), at(3, 5), at(3, 6)});
    const std::optional<TechniqueStep> step = IntersectionFinder::directPointing(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "direct-pointing");
    EXPECT_EQ(step->rating, 17);
    EXPECT_EQ(names(step->placements), (std::set<std::string>{"r2c5=4"}));
    EXPECT_TRUE(step->eliminations.empty());
}

TEST(IntersectionFinderTest, NothingOnAnEmptyBoard)
{
    EXPECT_FALSE(IntersectionFinder::pointing(emptyBoard()));
    EXPECT_FALSE(IntersectionFinder::claiming(emptyBoard()));
    EXPECT_FALSE(IntersectionFinder::directPointing(emptyBoard()));
}
