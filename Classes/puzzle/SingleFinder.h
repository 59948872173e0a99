#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Placements that need no elimination first: the last empty cell of a unit,
// a digit with one place left in a unit, a cell with one candidate left.
class SingleFinder {
public:
    static std::optional<TechniqueStep> fullHouse(const CandidateGrid& grid);
    static std::optional<TechniqueStep> hiddenSingleInBox(const CandidateGrid& grid);
    static std::optional<TechniqueStep> hiddenSingleInLine(const CandidateGrid& grid);
    static std::optional<TechniqueStep> nakedSingle(const CandidateGrid& grid);

    // The hidden single of digit in the unit: its one place left there, or
    // nothing. A direct technique is one whose eliminations make one.
    static std::optional<TechniqueStep::Mark> loneCell(const CandidateGrid& grid, int unit, int digit);
};
