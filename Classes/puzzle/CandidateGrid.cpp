#include "puzzle/CandidateGrid.h"

#include "puzzle/BoardUnits.h"

CandidateGrid::CandidateGrid(const SudokuGrid& grid)
{
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        const int digit = grid.cells[cell / 9][cell % 9];
        values_[cell] = static_cast<std::uint8_t>(digit >= 1 && digit <= 9 ? digit : 0);
    }
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (values_[cell] != 0)
            continue;
        ++emptyCount_;
        std::uint16_t mask = kAllDigits;
        for (const int peer : BoardUnits::peersOf(cell)) {
            if (values_[peer] != 0)
                mask = static_cast<std::uint16_t>(mask & ~bit(values_[peer]));
        }
        masks_[cell] = mask;
    }
}

void CandidateGrid::place(int cell, int digit)
{
    if (values_[cell] != 0)
        return;
    values_[cell] = static_cast<std::uint8_t>(digit);
    masks_[cell] = 0;
    --emptyCount_;
    for (const int peer : BoardUnits::peersOf(cell))
        masks_[peer] = static_cast<std::uint16_t>(masks_[peer] & ~bit(digit));
}

bool CandidateGrid::eliminate(int cell, int digit)
{
    if (!hasCandidate(cell, digit))
        return false;
    masks_[cell] = static_cast<std::uint16_t>(masks_[cell] & ~bit(digit));
    return true;
}

void CandidateGrid::apply(const TechniqueStep& step)
{
    for (const TechniqueStep::Mark& mark : step.placements)
        place(mark.cell, mark.digit);
    for (const TechniqueStep::Mark& mark : step.eliminations)
        eliminate(mark.cell, mark.digit);
}

std::uint16_t CandidateGrid::positions(int unit, int digit) const
{
    const std::uint16_t wanted = bit(digit);
    const std::array<int, 9>& cells = BoardUnits::cellsOf(unit);
    std::uint16_t found = 0;
    for (int k = 0; k < 9; ++k) {
        if ((masks_[cells[k]] & wanted) != 0)
            found = static_cast<std::uint16_t>(found | (1u << k));
    }
    return found;
}

bool CandidateGrid::unitHolds(int unit, int digit) const
{
    for (const int cell : BoardUnits::cellsOf(unit)) {
        if (values_[cell] == digit)
            return true;
    }
    return false;
}

bool CandidateGrid::isConsistent() const
{
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (values_[cell] == 0 && masks_[cell] == 0)
            return false;
    }
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        for (int digit = 1; digit <= 9; ++digit) {
            if (!unitHolds(unit, digit) && positions(unit, digit) == 0)
                return false;
        }
    }
    return true;
}

SudokuGrid CandidateGrid::toGrid() const
{
    SudokuGrid grid;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell)
        grid.cells[cell / 9][cell % 9] = values_[cell];
    return grid;
}
