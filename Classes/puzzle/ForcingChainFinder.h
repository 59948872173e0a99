#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Forcing chains that follow every consequence of an assumption
// (ChainPropagation) rather than one line of links. A conclusion holds when
// an assumption leads to a contradiction (the assumption is false), when a
// candidate being true and being false lead to the same potential, when
// every digit of a cell (cell forcing chains) or every place of a digit in
// a unit (region forcing chains) does. Rungs, from easiest: nishio (one
// digit's contradictions, 7.5), cell and region chains on the board as it
// is (8.0), dynamic chains that count what earlier links struck (8.5), and
// dynamic chains that also use locked sets on the way (9.0). Each conclusion
// adds a tenth per length ceiling its reasoning passes (lengthAddition);
// the step is the lowest rated conclusion of the rung.
class ForcingChainFinder {
public:
    static std::optional<TechniqueStep> nishio(const CandidateGrid& grid);
    static std::optional<TechniqueStep> cellAndRegion(const CandidateGrid& grid);
    static std::optional<TechniqueStep> dynamic(const CandidateGrid& grid);
    static std::optional<TechniqueStep> dynamicWithLockedSets(const CandidateGrid& grid);

    // Tenths added for reasoning of that many potentials: one for each of the
    // ceilings 4, 6, 8, 12, 16, 24, 32, ... that the count less two passes.
    static int lengthAddition(int potentials);
};
