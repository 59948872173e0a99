#pragma once

#include <optional>

#include "puzzle/CandidateGrid.h"
#include "puzzle/HintExplanation.h"

// A forcing chain that puts a hinted digit into its cell at once, found with
// the grader's chain propagation at its forcing-chain rungs and ratings
// (static, dynamic, dynamic with locked sets). First the cell's own choices,
// rung by rung: every other digit of the cell, or every other place of the
// digit in one of its units, ends in a contradiction. Then, rung by rung,
// choices elsewhere that each end in a contradiction or in the digit here:
// every digit of another cell, or every place of a digit in a unit, the
// fewest choices first. The lit cells are those the reasoning passes
// through. The work is bounded by a count of propagations, so a board always
// gets the same words.
class HintForcingChain {
public:
    // The one step that proves the digit, with its words; nothing when no
    // chain within the bound does.
    static std::optional<HintExplanation::Step> prove(const CandidateGrid& grid, int cell, int digit);
};
