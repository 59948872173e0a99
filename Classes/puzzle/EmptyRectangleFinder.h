#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Empty rectangle, a grouped single-digit chain: in a box, every place of
// a digit lies on one row r and one column c of it (the cross), on both.
// With a strong link of the digit in a column outside the box, one end on
// row r, the cell of column c on the other end's row loses the digit (the
// link's far end holds it, or the box's row r does not, so its column c
// does); likewise with rows and columns swapped.
class EmptyRectangleFinder {
public:
    static std::optional<TechniqueStep> find(const CandidateGrid& grid, int rating);
};
