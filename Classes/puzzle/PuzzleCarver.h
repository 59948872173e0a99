#pragma once

#include <cstdint>
#include <random>

#include "puzzle/SudokuGrid.h"

// Makes minimal puzzles for the level files: a random complete grid, then
// clues taken away in random order for as long as the solution stays the
// only one. Draws from its own seeded generator, not the process-wide
// lrand48 stream, so one seed always gives the same puzzles. Not shared
// between threads; one carver per thread.
class PuzzleCarver {
public:
    explicit PuzzleCarver(std::uint64_t seed);

    SudokuGrid randomSolution();
    // A puzzle with exactly one solution, the given complete grid, from
    // which no further clue can go without losing that.
    SudokuGrid carve(const SudokuGrid& solution);
    // The same with givens symmetric under a half turn of the board: cells
    // k and 80 - k are emptied together or not at all. Minimal among such
    // puzzles.
    SudokuGrid carveSymmetric(const SudokuGrid& solution);

    // Every given's half-turn partner is a given too.
    static bool isHalfTurnSymmetric(const SudokuGrid& puzzle);

private:
    std::mt19937_64 random_;
};
