#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Basic fish of size 2 (x-wing), 3 (swordfish) and 4 (jellyfish): a digit
// whose places in n rows lie in n columns leaves the rest of those columns,
// and the same with rows and columns swapped. No fins.
class FishFinder {
public:
    static std::optional<TechniqueStep> fish(const CandidateGrid& grid, int size);
};
