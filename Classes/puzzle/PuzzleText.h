#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "puzzle/SudokuGrid.h"

// A board as one line of text: 81 cells in row-major order, '0' (or, where
// allowed, '.') for an empty cell and '1' to '9' for a digit.
class PuzzleText {
public:
    static constexpr std::size_t kCells = 81;

    // The board, or nothing unless the text is exactly 81 such characters.
    static std::optional<SudokuGrid> parse(std::string_view text, bool allowDots = false);
    // 81 digits, '0' for an empty cell.
    static std::string format(const SudokuGrid& grid);
};
