#pragma once

#include <atomic>
#include <optional>

#include "puzzle/HintExplanation.h"
#include "puzzle/SudokuGrid.h"

// Leads from the digits on the board (pencil marks are worked out afresh,
// never taken from the player) to a cell's digit: a single that puts it
// there, else the shortest run of up to three steps after which it follows
// (the easiest first: one step is an opening that leaves the digit the
// cell's only choice), each step on the board the earlier ones leave; else
// a forcing chain that proves it (HintForcingChain); else the easiest step
// that helps the cell ("not ready").
// Every step's name and cells come from one instance on its own board. The
// search's work is bounded by a count, not a clock, so a board always gets
// the same words; a few milliseconds, more when it falls back to the
// grader's chains. Stateless; safe from any thread.
class HintExplainer {
public:
    // cell: an empty cell of the board; digit: the digit its solution holds.
    // Nothing when the cell is filled, the board clashes, or cancelled turns
    // true (read between steps of the search).
    static std::optional<HintExplanation> explain(
        const SudokuGrid& board, int cell, int digit, const std::atomic<bool>* cancelled = nullptr);
};
