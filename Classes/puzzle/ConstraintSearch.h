#pragma once

#include <cstdint>

#include "puzzle/DigitMask.h"
#include "puzzle/SudokuGrid.h"

// What every completion of a branch must agree with, and a search over it.
//
// A state keeps, per digit, the unfixed cells that may still take it, as
// three 27-bit words, one per band of three rows, in the first three lanes
// of one 128-bit vector (the fourth lane stays empty), so that each step
// works on the three bands at once (a GCC and Clang vector type: SSE2 on
// x86-64, NEON on ARM):
//
//   band word bit:  row % 3 * 9 + column
//        column  0 1 2 | 3 4 5 | 6 7 8
//   row 0 of band  0 1 2 | 3 4 5 | 6 7 8
//   row 1 of band  9 ...             17
//   row 2 of band 18 ...             26
//
// Inference is sound: a candidate goes only when no completion of the branch
// keeps it (naked and hidden singles, locked candidates, after every
// placement). A unit whose givens repeat a digit has more missing digits than
// empty cells, so it need not hold every missing digit: hidden singles and
// locked candidates use only the clean units (units 0-8 the rows, 9-17 the
// columns, 18-26 the boxes).
// Not thread-safe as an object (it counts trials); make one per search.
class ConstraintSearch {
public:
    using Bits = std::uint32_t;
    using Bands = Bits __attribute__((vector_size(16))); // [band]; lane 3 always 0

    struct State {
        Bands possible[9]; // [digit - 1]
        Bands unfixedCells;
        std::uint32_t unitsHolding[9]; // [digit - 1]: the units where it is fixed
        std::uint8_t value[81]; // 0 for a cell not yet fixed
        int unfixed;
        digitmask::Mask changed; // digits whose places changed since their last look

        digitmask::Mask candidates(int cell) const;
        // The board with its empty cells filled from this state.
        SudokuGrid overlay(SudokuGrid grid) const;
    };

    // The decisions a findAny took on its way to the completion it found,
    // outermost first, each with the digits it refuted at that cell before
    // (every branch of theirs, given the decisions before, has no completion).
    struct Decision {
        std::uint8_t cell;
        std::uint8_t digit;
        digitmask::Mask refuted;
    };
    struct Path {
        Decision steps[81];
        int length = 0;
    };

    // The clean units of a board of values (0 empty, 1-9 a digit, anything
    // else a filled cell that rules out nothing).
    static std::uint32_t cleanUnitsOf(const std::uint8_t (&value)[81]);

    explicit ConstraintSearch(std::uint32_t cleanUnits);

    // The constraints of a board of values; false when it has no completion.
    bool start(const std::uint8_t (&value)[81], State& state);
    // Fixes one more cell to a digit and propagates; false when that leaves
    // no completion.
    bool place(State& state, int cell, int digit);
    // Rules the digits out of an unfixed cell and propagates; false when
    // that leaves no completion.
    bool eliminate(State& state, int cell, digitmask::Mask digits);
    // Any completion of the state, in the fastest order known here; path,
    // when given, receives the way there.
    bool findAny(const State& state, State& found, Path* path = nullptr);
    // The completions of the state, counting stops at limit; the first found
    // goes into first.
    int count(const State& state, int limit, State& first);

    // Digits tried so far while another digit of their cell was untried.
    long trials() const { return trials_; }
    // A digit about to be tried by a caller's own branching.
    void countTrial() { ++trials_; }

private:
    void fix(State& state, int cell, int d);
    void enter(State& state, int cell, int d);
    bool nakedSingles(State& state, bool& progress);
    bool digitPass(State& state, int d, Bands& singles, bool& eliminated) const;
    bool digitPasses(State& state, bool& progress);
    bool settle(State& state);
    int branchingCell(const State& state) const;
    bool findFrom(const State& state, State& found, Path* path);
    void countFrom(const State& state, int limit, int& found, State& first);

    std::uint32_t cleanUnits_;
    long trials_ = 0;
};
