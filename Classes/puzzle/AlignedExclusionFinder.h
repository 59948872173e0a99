#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Aligned exclusion: for two (pair, 6.2) or three (triple, 7.5) cells,
// every combination of their digits is tried; a combination is impossible
// when two of the cells see each other and share the digit, or when it
// takes every digit of an excluding cell (one with two to size candidates
// that sees all of them). A digit of a cell that no possible combination
// uses goes. At least two excluding cells are required, and no cell with a
// single candidate may be near.
class AlignedExclusionFinder {
public:
    static std::optional<TechniqueStep> pairs(const CandidateGrid& grid);
    static std::optional<TechniqueStep> triples(const CandidateGrid& grid);
};
