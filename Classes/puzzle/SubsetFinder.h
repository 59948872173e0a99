#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Naked subsets (n cells of a unit holding only n digits between them) and
// hidden subsets (n digits of a unit confined to n cells), n from 2 to 4.
// A direct hidden pair or triple is one whose eliminations leave another
// digit one place in the same unit, seen without pencil marks: the step
// places that digit and keeps no elimination.
class SubsetFinder {
public:
    static std::optional<TechniqueStep> naked(const CandidateGrid& grid, int size);
    static std::optional<TechniqueStep> hidden(const CandidateGrid& grid, int size);
    // size 2 or 3.
    static std::optional<TechniqueStep> directHidden(const CandidateGrid& grid, int size);
};
