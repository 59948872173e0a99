/*
 * Looks for a cell whose digit the candidates already settle and returns it as a step with one
 * placement, leaving the grid as it was. Each search stops at its first find, so the scan order
 * decides which of several possible steps is reported. An empty optional means that the search
 * found none.
 */
#include "puzzle/SingleFinder.h"

#include <bit>

#include "puzzle/BoardUnits.h"

namespace {

TechniqueStep placement(const char* technique, int rating, int cell, int digit)
{
    TechniqueStep step;
    step.technique = technique;
    step.rating = rating;
    step.placements.push_back({cell, digit});
    return step;
}

// Both unit bounds are inclusive. Units come before digits in the scan, so a 9 in the first unit
// is found ahead of a 1 in the second.
std::optional<TechniqueStep> hiddenSingleIn(
    const CandidateGrid& grid, int firstUnit, int lastUnit, const char* technique, int rating)
{
    for (int unit = firstUnit; unit <= lastUnit; ++unit) {
        for (int digit = 1; digit <= 9; ++digit) {
            if (const auto mark = SingleFinder::loneCell(grid, unit, digit))
                return placement(technique, rating, mark->cell, digit);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TechniqueStep> SingleFinder::fullHouse(const CandidateGrid& grid)
{
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        int emptyCell = -1;
        int empties = 0;
        for (const int cell : BoardUnits::cellsOf(unit)) {
            if (grid.value(cell) == 0) {
                emptyCell = cell;
                ++empties;
            }
        }
        // On a contradictory board the last empty cell may have no candidate, so the count is
        // checked before a digit is read.
        if (empties == 1 && CandidateGrid::count(grid.candidates(emptyCell)) == 1)
            return placement("full-house", 10, emptyCell, CandidateGrid::firstDigit(grid.candidates(emptyCell)));
    }
    return std::nullopt;
}

std::optional<TechniqueStep> SingleFinder::hiddenSingleInBox(const CandidateGrid& grid)
{
    return hiddenSingleIn(grid, BoardUnits::boxUnit(0), BoardUnits::boxUnit(8), "hidden-single", 12);
}

std::optional<TechniqueStep> SingleFinder::hiddenSingleInLine(const CandidateGrid& grid)
{
    // One range covers all lines only while the column units are numbered directly after the row
    // units.
    return hiddenSingleIn(grid, BoardUnits::rowUnit(0), BoardUnits::columnUnit(8), "hidden-single", 15);
}

std::optional<TechniqueStep> SingleFinder::nakedSingle(const CandidateGrid& grid)
{
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (grid.value(cell) == 0 && CandidateGrid::count(grid.candidates(cell)) == 1)
            return placement("naked-single", 23, cell, CandidateGrid::firstDigit(grid.candidates(cell)));
    }
    return std::nullopt;
}

std::optional<TechniqueStep::Mark> SingleFinder::loneCell(const CandidateGrid& grid, int unit, int digit)
{
    // Bit p stands for the unit's cell p, so the lowest set bit indexes cellsOf directly: binary
    // 100000 gives entry 5.
    const std::uint16_t places = grid.positions(unit, digit);
    if (std::popcount(places) != 1)
        return std::nullopt;
    return TechniqueStep::Mark{BoardUnits::cellsOf(unit)[std::countr_zero(places)], digit};
}
