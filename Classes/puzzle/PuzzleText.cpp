/*
 * Converts between an 81-character line and a board, cell k lying at row k / 9, column k % 9.
 */
#include "puzzle/PuzzleText.h"

std::optional<SudokuGrid> PuzzleText::parse(std::string_view text, bool allowDots)
{
    if (text.size() != kCells)
        return std::nullopt;
    SudokuGrid grid;
    for (std::size_t k = 0; k < kCells; ++k) {
        const char c = text[k];
        int value = 0;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (!(allowDots && c == '.'))
            return std::nullopt;
        grid.cells[k / 9][k % 9] = value;
    }
    return grid;
}

std::string PuzzleText::format(const SudokuGrid& grid)
{
    std::string text(kCells, '0');
    for (std::size_t k = 0; k < kCells; ++k) {
        const int value = grid.cells[k / 9][k % 9];
        // A value outside 0 to 9 is written as '0', so the text stays parseable but that cell
        // reads back empty.
        text[k] = static_cast<char>('0' + (value >= 0 && value <= 9 ? value : 0));
    }
    return text;
}
