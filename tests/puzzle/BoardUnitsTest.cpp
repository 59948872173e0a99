#include "puzzle/BoardUnits.h"

#include <gtest/gtest.h>
#include <set>

TEST(BoardUnitsTest, UnitsAndPeersOfACell)
{
    const int cell = 4 * 9 + 7; // r5c8
    EXPECT_EQ(BoardUnits::rowOf(cell), 4);
    EXPECT_EQ(BoardUnits::columnOf(cell), 7);
    EXPECT_EQ(BoardUnits::boxOf(cell), 5);
    EXPECT_EQ(BoardUnits::unitsOf(cell), (std::array<int, 3>{4, 16, 23}));
    EXPECT_EQ(BoardUnits::cellsOf(BoardUnits::boxUnit(5)), (std::array<int, 9>{33, 34, 35, 42, 43, 44, 51, 52, 53}));
    EXPECT_EQ(BoardUnits::indexIn(BoardUnits::boxUnit(5), cell), 4);
    EXPECT_EQ(BoardUnits::indexIn(BoardUnits::rowUnit(0), cell), -1);

    const std::array<int, 20>& peers = BoardUnits::peersOf(cell);
    const std::set<int> unique(peers.begin(), peers.end());
    EXPECT_EQ(unique.size(), 20u);
    EXPECT_FALSE(unique.contains(cell));
    for (int other = 0; other < BoardUnits::kCells; ++other)
        EXPECT_EQ(BoardUnits::sees(cell, other), unique.contains(other)) << other;
}

TEST(BoardUnitsTest, EveryUnitHoldsNineDifferentCellsAndEveryCellThreeUnits)
{
    std::array<int, BoardUnits::kCells> memberships{};
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        const std::array<int, 9>& cells = BoardUnits::cellsOf(unit);
        EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), 9u);
        EXPECT_EQ(BoardUnits::isBox(unit), unit >= 18);
        for (const int cell : cells)
            ++memberships[static_cast<std::size_t>(cell)];
    }
    for (const int count : memberships)
        EXPECT_EQ(count, 3);
}
