#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/TechniqueStep.h"

// Wings of four and five cells, the simplest almost-locked-set deduction: a
// cell {x,z} and an almost locked set (n cells of one unit holding n + 1
// digits) of two or three cells, apart from it, whose x places all see the
// cell and which also holds z. One of the two keeps z, so z leaves every
// cell that sees all the z places of both. WXYZ-wing with two cells in the
// set (4.6), VWXYZ-wing with three (5.5). The grader uses the VWXYZ-wing: on
// the training puzzles the smaller wing changed nothing, and 5.5 fitted SE's
// ratings best (within 0.2 of SE from 78% to 83%).
class BentSetFinder {
public:
    static std::optional<TechniqueStep> find(const CandidateGrid& grid, int setSize);
    static int ratingOf(int setSize);
};
