#include "puzzle/FinnedFishFinder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(FinnedFishFinderTest, AFinInOneBoxClearsTheCoversThere)
{
    struct Case {
        std::vector<int> firstRow; // places of 1 in row 1 (row 5 keeps c2 and c8)
        const char* technique;
        int rating;
    };
    for (const Case& c :
        {Case{{at(1, 2), at(1, 8), at(1, 9)}, "finned-x-wing", 50}, Case{{at(1, 2), at(1, 9)}, "sashimi-x-wing", 51}}) {
        CandidateGrid grid = emptyBoard();
        for (int column = 1; column <= 9; ++column) {
            if (std::find(c.firstRow.begin(), c.firstRow.end(), at(1, column)) == c.firstRow.end())
                grid.eliminate(at(1, column), 1);
            if (column != 2 && column != 8)
                grid.eliminate(at(5, column), 1);
        }
        const std::optional<TechniqueStep> step = FinnedFishFinder::find(grid, 2);
        ASSERT_TRUE(step) << c.technique;
        EXPECT_STREQ(step->technique, c.technique);
        EXPECT_EQ(step->rating, c.rating);
        EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r2c8=1", "r3c8=1"})) << c.technique;
    }
}

TEST(FinnedFishFinderTest, FinsInTwoBoxesOrNoFinProveNothingHere)
{
    CandidateGrid grid = emptyBoard();
    for (int column = 1; column <= 9; ++column) {
        if (column != 2 && column != 8 && column != 9 && column != 4)
            grid.eliminate(at(1, column), 1);
        if (column != 2 && column != 8)
            grid.eliminate(at(5, column), 1);
    }
    EXPECT_FALSE(FinnedFishFinder::find(grid, 2)); // fins r1c4 and r1c9 in two boxes
    EXPECT_FALSE(FinnedFishFinder::find(emptyBoard(), 3));
}
