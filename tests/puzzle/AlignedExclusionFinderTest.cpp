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
    for (const Case& c : {Case{"001860009705009800080530000020000300600050001004000090000045070003100605500076900",
                              "aligned-pair-exclusion", AlignedExclusionFinder::pairs},
             Case{"000000000008306200000914000509208406020000070800165002700823001000000000003040800",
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
