#pragma once

#include <cstdint>

// A 9x9 board by value: [row][column], row 0 at the top; 0 is an empty cell,
// 1 to 9 a digit. Cell index row * 9 + column.
struct SudokuGrid {
    std::int32_t cells[9][9] = {};

    friend bool operator==(const SudokuGrid&, const SudokuGrid&) = default;
};
