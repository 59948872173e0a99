#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Three-cell wings around a pivot. XY-wing: a pivot {x,y} sees pincers
// {x,z} and {y,z}, so z leaves every cell that sees both pincers. XYZ-wing:
// a pivot {x,y,z} with pincers {x,z} and {y,z}; z leaves every cell that
// sees all three.
class WingFinder {
public:
    static std::optional<TechniqueStep> xyWing(const CandidateGrid& grid);
    static std::optional<TechniqueStep> xyzWing(const CandidateGrid& grid);
};
