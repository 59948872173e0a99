#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "puzzle/MyPoint.h"
#include "puzzle/Random.h"
#include "puzzle/SudokuGrid.h"

// The puzzle engine of one play scene: generates easy puzzles by carving a
// random complete grid, judges entered digits and finds hints. Lives as long
// as the play scene. Grids go in and out by value. Main thread only.
class SodokuHandle {
public:
    // Where the current mode number comes from (the game state's
    // getModeNo, read at every call that depends on it).
    using ModeSource = std::function<int()>;

    SodokuHandle();
    ~SodokuHandle();

    // Replaces the mode source; an empty one restores the default, which reads
    // the installed LevelProgress, or, without one, the mode number of the
    // last Generate.
    void setModeSource(ModeSource source);
    int currentModeNo() const;

    // A new puzzle for modeNo (360): carves random complete grids until one
    // attempt reaches the difficulty score. The complete grid stays in the
    // solution grid.
    SudokuGrid Generate(int modeNo);
    // Fills grid (the solution grid) with a random complete grid; also empties
    // the puzzle grid and refills the cell index list with 0 .. 80.
    void GenerateGridFromNullGrid(SudokuGrid& grid);
    // Puts a random admissible digit into a cell of the first row of the
    // solution grid, whose cells left of it are filled and right of it empty.
    void AddNumberToCell(int row, int column);
    // Zero entry d - 1 of the 9-entry list for each digit d met in the cell's
    // box (row by row), row or column before the first empty cell there.
    void DeleteFromNineBlock(std::vector<int>& list, int row, int column);
    void DeleteFromRowBlock(std::vector<int>& list, int row);
    void DeleteFromColumnBlock(std::vector<int>& list, int column);
    // Erases the entry at position index.
    static void DeleteItem(std::vector<int>& list, int index);
    // Carves the puzzle grid until its score reaches the easy mode number;
    // 1 when the attempt got there, 0 when it ran out of removable cells.
    // Only the easy carving exists, so every stored mode number carves so.
    int handleDifficulty();
    // Empties one more untried cell whose digit is forced; 1 when one was
    // emptied, 0 when none can be or the limit is out of reach.
    int removeCellFromGridRandom(int limit);
    // The cell was just emptied in the puzzle grid: counts its candidates and,
    // when there are two or more, puts value back. Returns the count.
    int checkUnique(int row, int column, int value);
    // Sum over every empty cell of the empty cells in its row, column and box
    // (each count including the cell); 0 for a complete grid.
    int evaluateDifficulty(SudokuGrid grid);

    // 0 when value is already in the row, column or box, else 1.
    int checkRow(SudokuGrid grid, int row, int value);
    int checkColumn(SudokuGrid grid, int column, int value);
    int checkCell(SudokuGrid grid, int row, int column, int value);
    // 1 when value clashes with nothing and the board with value at (row,
    // column) can still be completed, by the search of the current mode
    // (outside the easy mode that is Solve, which rewrites the solution grid).
    int checkValidation(SudokuGrid grid, int row, int column, int value);
    // The digits, ascending, in none of the cell's row, column and box.
    std::vector<int> GetAvaibleNumbers(int row, int column, const std::int32_t grid[9][9]);
    // Fills single-candidate cells, pass after pass, until a pass fills none.
    SudokuGrid fitUnique(SudokuGrid grid);
    // The logical pre-fill: single candidates, then digits that have one place
    // in a box and no other in that place's row and column, until stable.
    SudokuGrid SudoKuFit(SudokuGrid grid);
    // Fewest-candidates completion into the solution grid: 1 when found (the
    // solution grid then holds it), 0 otherwise (it then holds grid).
    int Solve(SudokuGrid grid);
    // The completion Solve finds, or grid itself when there is none.
    SudokuGrid TestHintValue(SudokuGrid grid);
    // The completion that the current mode's hint search finds, or grid
    // itself when the board cannot be completed: Solve's in the expert mode
    // (rewriting the solution grid), else the ordered completion of the
    // pre-filled board.
    SudokuGrid CompleteGridFromGridByOrder(SudokuGrid grid);

    const SudokuGrid& getSolutionGrid() const { return solutionGrid_; }
    const SudokuGrid& getPuzzleGrid() const { return puzzleGrid_; }
    // Lets tests and tools carve a chosen grid.
    void setPuzzleGrid(const SudokuGrid& grid) { puzzleGrid_ = grid; }
    int getModeNo() const { return modeNo_; }
    void setModeNo(int modeNo) { modeNo_ = modeNo; }
    int getRemovedCount() const { return removedCount_; }
    const std::vector<int>& getCellIndexList() const { return cellIndexList_; }
    const MyPoint& getBoxCell(int box, int k) const { return boxCells_[box][k]; }
    int getBoxNumber(int row, int column) const { return boxNumbers_[row][column]; }

private:
    SudokuGrid solutionGrid_;
    SudokuGrid puzzleGrid_;
    MyPoint boxCells_[9][9];
    int boxNumbers_[9][9];
    int modeNo_ = 0;
    int removedCount_ = 0;
    int digitList_[9] = {};
    std::vector<int> candidateList_;
    std::vector<int> cellIndexList_;
    Random random_;
    ModeSource modeSource_;
};
