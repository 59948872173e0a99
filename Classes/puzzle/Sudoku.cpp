#include "puzzle/Sudoku.h"

#include <algorithm>

#include "puzzle/CompletionSearch.h"

Sudoku::Sudoku(SudokuGrid grid, Random /*random*/)
    : grid_(grid)
{
    for (int cell = 0; cell < 81; ++cell) {
        if (grid_.cells[cell / 9][cell % 9] == 0) {
            row_ = cell / 9;
            column_ = cell % 9;
            return;
        }
    }
}

void Sudoku::GetAvaibleNumbers(std::vector<int>& list) const
{
    list.clear();
    if (GetIsCompleted())
        return;
    bool seen[10] = {};
    const auto mark = [&seen](int value) {
        if (value >= 1 && value <= 9)
            seen[value] = true;
    };
    for (int i = 0; i < 9; ++i) {
        mark(grid_.cells[row_][i]);
        mark(grid_.cells[i][column_]);
    }
    const int top = row_ - row_ % 3;
    const int left = column_ - column_ % 3;
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            mark(grid_.cells[r][c]);
    for (int digit = 1; digit <= 9; ++digit)
        if (!seen[digit])
            list.push_back(digit);
}

void Sudoku::DeleteItem(std::vector<int>& list, int value) { std::erase(list, value); }

std::optional<Sudoku> Sudoku::CalulateSudoKu() const
{
    if (GetIsCompleted())
        return *this;
    Random random = random_;
    std::optional<SudokuGrid> completed = CompletionSearch::shuffled(grid_, random);
    if (!completed)
        return std::nullopt;
    return Sudoku(*completed, random_);
}

std::optional<Sudoku> Sudoku::CalulateSudoKuByOrder() const
{
    if (GetIsCompleted())
        return *this;
    std::optional<SudokuGrid> completed = CompletionSearch::ordered(grid_);
    if (!completed)
        return std::nullopt;
    return Sudoku(*completed, random_);
}
