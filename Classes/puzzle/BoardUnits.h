#pragma once

#include <array>

// The fixed geometry of the board for the technique solvers: cells 0 to 80
// (row * 9 + column), units 0 to 26 (rows 0-8, columns 9-17, boxes 18-26,
// boxes numbered row by row). Tables are built once; safe from any thread.
class BoardUnits {
public:
    static constexpr int kCells = 81;
    static constexpr int kUnits = 27;

    static int rowOf(int cell) { return cell / 9; }
    static int columnOf(int cell) { return cell % 9; }
    static int boxOf(int cell) { return (cell / 27) * 3 + (cell % 9) / 3; }
    static int rowUnit(int row) { return row; }
    static int columnUnit(int column) { return 9 + column; }
    static int boxUnit(int box) { return 18 + box; }
    static bool isBox(int unit) { return unit >= 18; }

    // The nine cells of a unit, in row-major order.
    static const std::array<int, 9>& cellsOf(int unit);
    // The row, column and box units of a cell, in that order.
    static const std::array<int, 3>& unitsOf(int cell);
    // The 20 other cells sharing a unit with the cell.
    static const std::array<int, 20>& peersOf(int cell);
    // Two different cells in one row, column or box.
    static bool sees(int a, int b);
    // Where the cell sits inside the unit (0 to 8), or -1 when it is not in it.
    static int indexIn(int unit, int cell);
};
