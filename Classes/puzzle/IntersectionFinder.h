#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Box and line intersections: a digit confined in a box to one line leaves
// the rest of the line (pointing); confined in a line to one box, it leaves
// the rest of the box (claiming).
class IntersectionFinder {
public:
    static std::optional<TechniqueStep> pointing(const CandidateGrid& grid);
    static std::optional<TechniqueStep> claiming(const CandidateGrid& grid);
    // A pointing whose eliminations leave the digit one place in another box,
    // seen without pencil marks: the step places that digit and keeps no
    // elimination, as a solver who did not write them down would. (A claiming
    // cannot do the same: the digit keeps its places in the line.)
    static std::optional<TechniqueStep> directPointing(const CandidateGrid& grid);
};
