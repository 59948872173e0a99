#include "puzzle/FishFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "tests/puzzle/CandidateTestSupport.h"

namespace {

using namespace candidatetest;

struct FishCase {
    int size;
    int digit;
    bool baseRows;
    std::vector<int> bases; // 1-based rows or columns
    std::vector<int> covers; // the other kind
    const char* technique;
    int rating;
};

// The digit keeps, in each base line, only the cells on the cover lines.
CandidateGrid boardWith(const FishCase& c)
{
    CandidateGrid grid = emptyBoard();
    for (const int base : c.bases) {
        for (int other = 1; other <= 9; ++other) {
            if (std::find(c.covers.begin(), c.covers.end(), other) == c.covers.end())
                grid.eliminate(c.baseRows ? at(base, other) : at(other, base), c.digit);
        }
    }
    return grid;
}

// The digit leaves the cover lines everywhere but the base lines.
std::set<std::string> expectedEliminations(const FishCase& c)
{
    std::set<std::string> expected;
    for (const int cover : c.covers) {
        for (int other = 1; other <= 9; ++other) {
            if (std::find(c.bases.begin(), c.bases.end(), other) == c.bases.end())
                expected.insert(name({c.baseRows ? at(other, cover) : at(cover, other), c.digit}));
        }
    }
    return expected;
}

} // namespace

TEST(FishFinderTest, FindsEachSizeOnRowsAndColumns)
{
    const std::vector<FishCase> cases = {
        {2, 5, true, {1, 5}, {3, 7}, "x-wing", 32},
        {2, 8, false, {2, 9}, {4, 6}, "x-wing", 32},
        {3, 2, false, {2, 5, 8}, {1, 4, 7}, "swordfish", 38},
        {3, 6, true, {1, 2, 9}, {1, 5, 9}, "swordfish", 38},
        {4, 9, true, {1, 2, 3, 4}, {1, 2, 3, 4}, "jellyfish", 52},
    };
    for (const FishCase& c : cases) {
        SCOPED_TRACE(c.technique + std::to_string(c.digit));
        const std::optional<TechniqueStep> step = FishFinder::fish(boardWith(c), c.size);
        ASSERT_TRUE(step);
        EXPECT_STREQ(step->technique, c.technique);
        EXPECT_EQ(step->rating, c.rating);
        EXPECT_TRUE(step->placements.empty());
        EXPECT_EQ(names(step->eliminations), expectedEliminations(c));
    }
}

TEST(FishFinderTest, NothingWithoutAFishOrWithoutAnElimination)
{
    EXPECT_FALSE(FishFinder::fish(emptyBoard(), 2));
    // An x-wing whose cover columns hold the digit nowhere else.
    CandidateGrid grid = boardWith({2, 5, true, {1, 5}, {3, 7}, "", 0});
    for (int row = 1; row <= 9; ++row) {
        if (row != 1 && row != 5)
            strike(grid, 5, {at(row, 3), at(row, 7)});
    }
    EXPECT_FALSE(FishFinder::fish(grid, 2));
}
