#pragma once

// A deliberately naive copy of the puzzle engine, written step by step from
// the written algorithms: lists of digits, removal by value, one node object
// per search level, the ten-entry candidate array of the fewest-candidates
// solver. The fast engine must return exactly what this returns. The searches
// count their nodes and give up past a budget, because on hard boards they
// take seconds to minutes.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "puzzle/MyPoint.h"
#include "puzzle/Random.h"
#include "puzzle/SudokuGrid.h"

namespace naive {

// Thrown when a search passes its node budget.
struct BudgetExceeded { };

struct Budget {
    long long nodes = 0;
    long long limit = 0; // 0: no limit

    void count()
    {
        ++nodes;
        if (limit != 0 && nodes > limit)
            throw BudgetExceeded{};
    }
};

inline void deleteValue(std::vector<int>& list, int value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

class Node {
public:
    Node(const SudokuGrid& grid, Budget& budget)
        : grid_(grid)
        , budget_(budget)
    {
        budget_.count();
        for (int r = 0; r < 9 && row_ == 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (grid_.cells[r][c] == 0) {
                    row_ = r;
                    column_ = c;
                    break;
                }
            }
        }
    }

    bool complete() const { return row_ == 9 && column_ == 9; }
    int row() const { return row_; }
    int column() const { return column_; }
    const SudokuGrid& grid() const { return grid_; }

    void available(std::vector<int>& list) const
    {
        list.clear();
        for (int d = 1; d <= 9; ++d)
            list.push_back(d);
        for (int i = 0; i < 9; ++i) {
            deleteValue(list, grid_.cells[row_][i]);
            deleteValue(list, grid_.cells[i][column_]);
        }
        const int top = row_ / 3 * 3;
        const int left = column_ / 3 * 3;
        for (int r = top; r < top + 3; ++r)
            for (int c = left; c < left + 3; ++c)
                deleteValue(list, grid_.cells[r][c]);
    }

    std::optional<SudokuGrid> search(bool shuffle) const
    {
        if (complete())
            return grid_;
        std::vector<int> list;
        available(list);
        if (list.empty())
            return std::nullopt;
        if (shuffle) {
            const int n = static_cast<int>(list.size());
            Random random;
            for (int i = 0; i < n; ++i) {
                const int a = random.Next(n);
                const int b = random.Next(n);
                std::swap(list[a], list[b]);
            }
        }
        for (const int v : list) {
            SudokuGrid copy = grid_;
            copy.cells[row_][column_] = v;
            const Node child(copy, budget_);
            if (std::optional<SudokuGrid> found = child.search(shuffle))
                return found;
        }
        return std::nullopt;
    }

private:
    SudokuGrid grid_;
    int row_ = 9;
    int column_ = 9;
    Budget& budget_;
};

inline std::optional<SudokuGrid> ordered(const SudokuGrid& grid, Budget& budget)
{
    return Node(grid, budget).search(false);
}

inline std::optional<SudokuGrid> shuffled(const SudokuGrid& grid, Budget& budget)
{
    return Node(grid, budget).search(true);
}

class Handle {
public:
    SudokuGrid solution{};
    SudokuGrid puzzle{};
    MyPoint boxCells[9][9];
    int boxNumbers[9][9];
    int modeNo = 0;
    int removed = 0;
    int digits[9] = {};
    std::vector<int> candidates;
    std::vector<int> cellIndices;
    Budget budget;

    Handle()
    {
        for (int b = 0; b < 9; ++b)
            for (int k = 0; k < 9; ++k)
                boxCells[b][k] = MyPoint{(b / 3) * 3 + k / 3, (b % 3) * 3 + k % 3};
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                boxNumbers[r][c] = (r / 3) * 3 + c / 3;
    }

    SudokuGrid generate(int mode)
    {
        removed = 0;
        for (int i = 0; i < 9; ++i)
            digits[i] = i + 1;
        modeNo = mode;
        for (;;) {
            fillFromEmpty();
            puzzle = solution;
            if (carve() == 1)
                return puzzle;
        }
    }

    void fillFromEmpty()
    {
        for (;;) {
            cellIndices.clear();
            for (int i = 0; i < 81; ++i)
                cellIndices.push_back(i);
            solution = SudokuGrid{};
            puzzle = SudokuGrid{};
            for (int c = 0; c < 9; ++c)
                addNumberToCell(0, c);
            Budget unlimited;
            if (std::optional<SudokuGrid> full = shuffled(solution, unlimited)) {
                solution = *full;
                return;
            }
        }
    }

    void addNumberToCell(int row, int column)
    {
        candidates.assign(digits, digits + 9);
        const int top = row / 3 * 3;
        const int left = column / 3 * 3;
        [&] {
            for (int r = top; r < top + 3; ++r)
                for (int c = left; c < left + 3; ++c) {
                    if (solution.cells[r][c] == 0)
                        return;
                    candidates[solution.cells[r][c] - 1] = 0;
                }
        }();
        for (int c = 0; c < 9 && solution.cells[row][c] != 0; ++c)
            candidates[solution.cells[row][c] - 1] = 0;
        for (int r = 0; r < 9 && solution.cells[r][column] != 0; ++r)
            candidates[solution.cells[r][column] - 1] = 0;
        for (int i = 8; i >= 0; --i)
            if (candidates[i] == 0)
                candidates.erase(candidates.begin() + i);
        Random random;
        const int k = random.Next(0, static_cast<int>(candidates.size()) - 1);
        solution.cells[row][column] = candidates[k];
    }

    int carve()
    {
        removed = 0;
        for (int i = 0; i < 30; ++i)
            if (removeOne(30) == 0)
                return 0;
        for (;;) {
            if (removeOne(30) == 0)
                return 0;
            if (difficulty(puzzle) >= 360)
                return 1;
        }
    }

    int removeOne(int limit)
    {
        for (;;) {
            const int n = static_cast<int>(cellIndices.size());
            if (n == 0)
                return 0;
            if (n + removed < limit)
                return 0;
            Random random;
            const int i = random.Next(n);
            const int index = cellIndices[i];
            cellIndices.erase(cellIndices.begin() + i);
            const int r = index / 9;
            const int c = index % 9;
            const int v = puzzle.cells[r][c];
            puzzle.cells[r][c] = 0;
            if (checkUnique(r, c, v) <= 1)
                return 1;
        }
    }

    int checkUnique(int row, int column, int value)
    {
        bool marked[10] = {};
        for (int k = 0; k < 9; ++k) {
            marked[puzzle.cells[row][k]] = true;
            marked[puzzle.cells[k][column]] = true;
        }
        for (int r = row / 3 * 3; r < row / 3 * 3 + 3; ++r)
            for (int c = column / 3 * 3; c < column / 3 * 3 + 3; ++c)
                marked[puzzle.cells[r][c]] = true;
        int count = 0;
        for (int v = 0; v <= 9; ++v)
            if (!marked[v])
                ++count;
        if (count <= 1)
            ++removed;
        else
            puzzle.cells[row][column] = value;
        return count;
    }

    static int difficulty(const SudokuGrid& grid)
    {
        int score = 0;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (grid.cells[r][c] != 0)
                    continue;
                for (int k = 0; k < 9; ++k) {
                    score += grid.cells[r][k] == 0;
                    score += grid.cells[k][c] == 0;
                }
                for (int rr = r / 3 * 3; rr < r / 3 * 3 + 3; ++rr)
                    for (int cc = c / 3 * 3; cc < c / 3 * 3 + 3; ++cc)
                        score += grid.cells[rr][cc] == 0;
            }
        }
        return score;
    }

    static bool checkRow(const SudokuGrid& grid, int row, int value)
    {
        for (int c = 0; c < 9; ++c)
            if (grid.cells[row][c] == value)
                return false;
        return true;
    }

    static bool checkColumn(const SudokuGrid& grid, int column, int value)
    {
        for (int r = 0; r < 9; ++r)
            if (grid.cells[r][column] == value)
                return false;
        return true;
    }

    static bool checkBox(const SudokuGrid& grid, int row, int column, int value)
    {
        for (int r = row / 3 * 3; r < row / 3 * 3 + 3; ++r)
            for (int c = column / 3 * 3; c < column / 3 * 3 + 3; ++c)
                if (grid.cells[r][c] == value)
                    return false;
        return true;
    }

    int checkValidation(const SudokuGrid& grid, int row, int column, int value, int mode)
    {
        if (!checkRow(grid, row, value) || !checkColumn(grid, column, value) || !checkBox(grid, row, column, value))
            return 0;
        SudokuGrid copy = grid;
        copy.cells[row][column] = value;
        if (mode == 360)
            return ordered(fit(copy), budget) ? 1 : 0;
        return solve(copy);
    }

    static std::vector<int> available(int row, int column, const SudokuGrid& grid)
    {
        std::vector<int> list;
        for (int d = 1; d <= 9; ++d)
            list.push_back(d);
        for (int k = 0; k < 9; ++k) {
            deleteValue(list, grid.cells[row][k]);
            deleteValue(list, grid.cells[k][column]);
        }
        for (int r = row / 3 * 3; r < row / 3 * 3 + 3; ++r)
            for (int c = column / 3 * 3; c < column / 3 * 3 + 3; ++c)
                deleteValue(list, grid.cells[r][c]);
        return list;
    }

    static SudokuGrid fitUnique(SudokuGrid grid)
    {
        for (bool changed = true; changed;) {
            changed = false;
            for (int r = 0; r < 9; ++r) {
                for (int c = 0; c < 9; ++c) {
                    if (grid.cells[r][c] != 0)
                        continue;
                    const std::vector<int> list = available(r, c, grid);
                    if (list.size() == 1) {
                        grid.cells[r][c] = list[0];
                        changed = true;
                    }
                }
            }
        }
        return grid;
    }

    static bool lists(const std::vector<int>& list, int d)
    {
        return std::find(list.begin(), list.end(), d) != list.end();
    }

    static SudokuGrid fit(SudokuGrid grid)
    {
        grid = fitUnique(grid);
        std::vector<int> cellLists[9][9];
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (grid.cells[r][c] == 0)
                    cellLists[r][c] = available(r, c, grid);
        bool changed = false;
        for (int top = 0; top < 9; top += 3) {
            for (int left = 0; left < 9; left += 3) {
                std::vector<int> met;
                std::vector<int> counts;
                std::vector<MyPoint> firstAt;
                for (int r = top; r < top + 3; ++r) {
                    for (int c = left; c < left + 3; ++c) {
                        if (grid.cells[r][c] != 0)
                            continue;
                        for (const int d : cellLists[r][c]) {
                            const auto at = std::find(met.begin(), met.end(), d);
                            if (at == met.end()) {
                                met.push_back(d);
                                counts.push_back(1);
                                firstAt.push_back(MyPoint{r, c});
                            } else {
                                ++counts[at - met.begin()];
                            }
                        }
                    }
                }
                for (std::size_t i = 0; i < met.size(); ++i) {
                    if (counts[i] != 1)
                        continue;
                    const int d = met[i];
                    const int r = firstAt[i].row;
                    const int c = firstAt[i].column;
                    bool elsewhere = false;
                    for (int cc = 0; cc < 9; ++cc)
                        if ((cc < left || cc >= left + 3) && grid.cells[r][cc] == 0 && lists(cellLists[r][cc], d))
                            elsewhere = true;
                    if (elsewhere)
                        continue;
                    for (int rr = 0; rr < 9; ++rr)
                        if ((rr < top || rr >= top + 3) && grid.cells[rr][c] == 0 && lists(cellLists[rr][c], d))
                            elsewhere = true;
                    if (elsewhere)
                        continue;
                    grid.cells[r][c] = d;
                    changed = true;
                }
            }
        }
        return changed ? fit(grid) : grid;
    }

    // Steps 2 and 3 of the fewest-candidates solver on the work grid.
    void fewest(int& best, int& bestRow, int& bestColumn, int bestArray[10]) const
    {
        best = 10;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                if (solution.cells[r][c] != 0)
                    continue;
                int array[10];
                for (int v = 0; v < 10; ++v)
                    array[v] = v;
                for (int i = 0; i < 9; ++i)
                    array[solution.cells[i][c]] = 0;
                for (int j = 0; j < 9; ++j)
                    array[solution.cells[r][j]] = 0;
                const int box = boxNumbers[r][c];
                for (int k = 0; k < 9; ++k)
                    array[solution.cells[boxCells[box][k].row][boxCells[box][k].column]] = 0;
                int count = 0;
                for (int v = 1; v <= 9; ++v)
                    count += array[v] != 0;
                if (count < best) {
                    best = count;
                    bestRow = r;
                    bestColumn = c;
                    std::copy(array, array + 10, bestArray);
                }
            }
        }
    }

    int solve(SudokuGrid grid)
    {
        budget.count();
        solution = grid;
        int best = 10;
        int row = 0;
        int column = 0;
        int array[10] = {};
        fewest(best, row, column, array);
        if (best == 10)
            return 1;
        if (best == 0)
            return 0;
        for (int v = 1; v <= 9; ++v) {
            if (array[v] == 0)
                continue;
            solution.cells[row][column] = v;
            if (solve(solution) == 1)
                return 1;
        }
        solution.cells[row][column] = 0;
        return 0;
    }

    SudokuGrid testHint(SudokuGrid grid)
    {
        solution = grid;
        int best = 10;
        int row = 0;
        int column = 0;
        int array[10] = {};
        fewest(best, row, column, array);
        if (best == 10)
            return solution;
        for (int v = 1; v <= 9; ++v) {
            if (array[v] == 0)
                continue;
            solution.cells[row][column] = v;
            if (solve(solution) == 1)
                return solution;
        }
        solution.cells[row][column] = 0;
        return solution;
    }

    SudokuGrid hint(const SudokuGrid& grid, int mode)
    {
        if (mode == 1000)
            return testHint(grid);
        if (std::optional<SudokuGrid> found = ordered(fit(grid), budget))
            return *found;
        return grid;
    }
};

} // namespace naive
