#include "puzzle/GradeResult.h"

#include <gtest/gtest.h>

TEST(GradeResultTest, DescribesEachVerdict)
{
    using Verdict = GradeResult::Verdict;
    EXPECT_EQ((GradeResult{Verdict::Solved, 32, "x-wing"}).describe(), "3.2 x-wing");
    EXPECT_EQ((GradeResult{Verdict::Solved, 0, "none"}).describe(), "0.0 none");
    EXPECT_EQ((GradeResult{Verdict::Unsolvable, 0, "none"}).describe(), "unsolvable");
    EXPECT_EQ((GradeResult{Verdict::Multiple, 0, "none"}).describe(), "multiple");
    EXPECT_EQ((GradeResult{Verdict::Beyond, 56, "bug"}).describe(), "beyond");
    EXPECT_EQ(GradeResult::formatRating(105), "10.5");
}
