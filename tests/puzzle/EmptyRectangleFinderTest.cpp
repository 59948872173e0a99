#include "puzzle/EmptyRectangleFinder.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

#include "puzzle/BoardUnits.h"
#include "tests/puzzle/CandidateTestSupport.h"

using namespace candidatetest;

namespace {

// Digit 1 keeps, in box 1, only the places given, and in column 5 only r1c5 and r7c5.
CandidateGrid withBoxPlaces(const std::set<int>& boxPlaces)
{
    CandidateGrid grid = emptyBoard();
    for (const int cell : BoardUnits::cellsOf(BoardUnits::boxUnit(0))) {
        if (!boxPlaces.contains(cell))
            grid.eliminate(cell, 1);
    }
    for (const int cell : BoardUnits::cellsOf(BoardUnits::columnUnit(4))) {
        if (cell != at(1, 5) && cell != at(7, 5))
            grid.eliminate(cell, 1);
    }
    return grid;
}

} // namespace

TEST(EmptyRectangleFinderTest, ACrossInABoxAndAStrongLinkMeetingItsRow)
{
    const std::optional<TechniqueStep> step = EmptyRectangleFinder::find(withBoxPlaces({at(1, 2), at(2, 1)}), 43);
    ASSERT_TRUE(step);
    EXPECT_STREQ(step->technique, "empty-rectangle");
    EXPECT_EQ(step->rating, 43);
    EXPECT_EQ(names(step->eliminations), (std::set<std::string>{"r7c1=1"}));
}

TEST(EmptyRectangleFinderTest, PlacesOnOneLineOnlyPointRatherThanCross)
{
    EXPECT_FALSE(EmptyRectangleFinder::find(withBoxPlaces({at(1, 2), at(1, 3)}), 43));
    EXPECT_FALSE(EmptyRectangleFinder::find(emptyBoard(), 43));
}
