#include "puzzle/AlignedExclusionFinder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/Random.h"
#include "puzzle/Sudoku.h"
#include "puzzle/TechniqueGrader.h"
#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

TEST(AlignedExclusionFinderTest, APairLosesTheDigitsEveryCombinationOfWhichIsExcluded)
{
    CandidateGrid grid = emptyBoard();
    keep(grid, at(1, 1), {1, 2, 3});
    keep(grid, at(1, 2), {1, 2, 3});
    keep(grid, at(1, 3), {1, 2}); // excludes 1-2 and 2-1
    keep(grid, at(2, 2), {1, 3}); // excludes 1-3 and 3-1
    const std::optional<TechniqueStep> step = AlignedExclusionFinder::pairs(grid);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "aligned-pair-exclusion");
    EXPECT_EQ(step->rating, 62);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r1c1=1", "r1c2=1"}));
    EXPECT_FALSE(AlignedExclusionFinder::pairs(emptyBoard()));
}

TEST(AlignedExclusionFinderTest, OnBoardsThatNeedIt)
{
    // Boards from the SE-rated training set (Sudoku Exchange bank).
    struct Case {
        const char* board;
        const char* technique;
        std::optional<TechniqueStep> (*find)(const CandidateGrid&);
    };
    for (const Case& c : {Case{"000070000000896000260405073003187200000000000012000340040000060020050090001608500",
                              "aligned-pair-exclusion", AlignedExclusionFinder::pairs},
             Case{"390084500005000030800000002020740000700102003000063020900000001070000900004510078",
                 "aligned-triple-exclusion", AlignedExclusionFinder::triples}}) {
        SCOPED_TRACE(c.technique);
        const std::optional<Sudoku> solved = Sudoku(board(c.board), Random()).CalulateSudoKuByOrder();
        ASSERT_TRUE(solved);
        std::vector<TechniqueStep> path;
        TechniqueGrader::grade(board(c.board), path);
        CandidateGrid grid(board(c.board));
        std::size_t next = 0;
        while (next < path.size() && path[next].technique != std::string(c.technique))
            grid.apply(path[next++]);
        ASSERT_LT(next, path.size());
        const std::optional<TechniqueStep> step = c.find(grid);
        ASSERT_TRUE(step);
        for (const TechniqueStep::Mark& mark : step->eliminations)
            EXPECT_NE(solved->getGrid().cells[mark.cell / 9][mark.cell % 9], mark.digit) << name(mark);
    }
}
