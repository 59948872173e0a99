#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "puzzle/SudokuGrid.h"
#include "puzzle/TechniqueStep.h"

// A board with pencil marks, as a person solving by logic keeps it: each
// empty cell holds a set of candidate digits (bit d - 1 for digit d), which
// placements and eliminations only ever shrink. A value type; cheap to copy.
class CandidateGrid {
public:
    static constexpr std::uint16_t kAllDigits = 0x1FF;

    static std::uint16_t bit(int digit) { return static_cast<std::uint16_t>(1u << (digit - 1)); }
    static int count(std::uint16_t mask) { return std::popcount(mask); }
    // The smallest digit of a non-empty mask.
    static int firstDigit(std::uint16_t mask) { return std::countr_zero(mask) + 1; }

    // Givens as placed digits; every empty cell starts with the digits that
    // none of its peers hold. Clashing givens are kept as they are.
    explicit CandidateGrid(const SudokuGrid& grid);

    int value(int cell) const { return values_[cell]; }
    std::uint16_t candidates(int cell) const { return masks_[cell]; }
    bool hasCandidate(int cell, int digit) const { return (masks_[cell] & bit(digit)) != 0; }
    int emptyCount() const { return emptyCount_; }
    bool isSolved() const { return emptyCount_ == 0; }

    // Puts the digit into an empty cell and strikes it from the cell's peers.
    void place(int cell, int digit);
    // Strikes one candidate; false when it was not there.
    bool eliminate(int cell, int digit);
    // The step's placements, then its eliminations.
    void apply(const TechniqueStep& step);

    // Bit k set when cell k of the unit (BoardUnits::cellsOf order) is empty
    // and lists the digit.
    std::uint16_t positions(int unit, int digit) const;
    // True when the unit already holds the digit.
    bool unitHolds(int unit, int digit) const;
    // No empty cell without candidates and no digit without a place in a unit.
    bool isConsistent() const;

    SudokuGrid toGrid() const;

private:
    std::array<std::uint8_t, 81> values_{};
    std::array<std::uint16_t, 81> masks_{};
    int emptyCount_ = 0;
};
