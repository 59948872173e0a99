#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Single-digit chains of two strong links (a digit with two places in a
// unit) joined by a weak one: a=b in one unit, c=d in another, b sees c, so
// a or d holds the digit and every cell that sees both loses it. Named and
// rated by the units of the two strong links: two rows or two columns make
// a skyscraper (4.0), a row and a column a two-string kite (4.1), anything
// with a box a turbot fish (4.2). The lowest rated pattern is returned.
class TurbotFinder {
public:
    static std::optional<TechniqueStep> find(const CandidateGrid& grid);
};
