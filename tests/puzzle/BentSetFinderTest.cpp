#include "puzzle/BentSetFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(BentSetFinderTest, ACellAndAnAlmostLockedSetShareTheirLastDigit)
{
    struct Case {
        int setSize;
        const char* technique;
        int rating;
    };
    for (const Case& c : {Case{2, "wxyz-wing", 46}, Case{3, "vwxyz-wing", 55}}) {
        // The cell r2c1 {1,9} and a set in box 1 whose 1s all see it: 9 leaves what sees them all.
        CandidateGrid grid = emptyBoard();
        keep(grid, at(2, 1), {1, 9});
        if (c.setSize == 2) {
            keep(grid, at(1, 2), {1, 2, 9});
            keep(grid, at(1, 3), {1, 2, 9});
        } else {
            keep(grid, at(1, 2), {1, 2, 9});
            keep(grid, at(1, 3), {2, 3, 9});
            keep(grid, at(3, 3), {1, 3, 9});
        }
        const std::optional<TechniqueStep> step = BentSetFinder::find(grid, c.setSize);
        ASSERT_TRUE(step) << c.technique;
        EXPECT_STREQ(step->technique, c.technique);
        EXPECT_EQ(step->rating, c.rating);
        EXPECT_TRUE(names(step->eliminations).contains("r1c1=9")) << c.technique;
        for (const TechniqueStep::Mark& mark : step->eliminations)
            EXPECT_EQ(mark.digit, 9);
    }
    EXPECT_FALSE(BentSetFinder::find(emptyBoard(), 2));
}
