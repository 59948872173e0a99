#include "puzzle/ConstraintSearch.h"

#include <algorithm>

using namespace digitmask;

// The loops over the nine digits and over the three rows or boxes of a band
// carry "#pragma GCC unroll": at -O2 GCC leaves them rolled, and unrolled the
// whole search runs about a sixth faster.

namespace {

using Bits = ConstraintSearch::Bits;
using Bands = ConstraintSearch::Bands;
using State = ConstraintSearch::State;

constexpr Bits kRowBits = 0x1FF;
// The first cell of each box row of a band: bit 9 * row + 3 * third.
constexpr Bits kSegmentStarts = 0x1249249;
// Of those, the three of one box (shifted by 3 * third), the three of one row
// (shifted by 9 * row).
constexpr Bits kBoxRowStarts = 1u | 1u << 9 | 1u << 18;
constexpr Bits kRowBoxStarts = 1u | 1u << 3 | 1u << 6;
// Per lane, the unit bit of the band's row k, of its box k, and of all its
// rows and boxes (units 0-8 the rows, 9-17 the columns, 18-26 the boxes).
constexpr Bands kRowUnits[3]
    = {{1u, 1u << 3, 1u << 6, 0}, {1u << 1, 1u << 4, 1u << 7, 0}, {1u << 2, 1u << 5, 1u << 8, 0}};
constexpr Bands kBoxUnits[3]
    = {{1u << 18, 1u << 21, 1u << 24, 0}, {1u << 19, 1u << 22, 1u << 25, 0}, {1u << 20, 1u << 23, 1u << 26, 0}};
constexpr Bands kBandUnits = {7u | 7u << 18, 7u << 3 | 7u << 21, 7u << 6 | 7u << 24, 0};
// The band bits of box k of a band.
constexpr Bits kBoxInBand[3] = {0x1C0E07, 0x1C0E07u << 3, 0x1C0E07u << 6};

// All ones in each lane that has a bit set (that has none), zero in the others.
Bands setLanes(Bands bits) { return reinterpret_cast<Bands>(bits != 0); }
Bands emptyLanes(Bands bits) { return reinterpret_cast<Bands>(bits == 0); }

bool anyOf(Bands bits)
{
    using Halves = std::uint64_t __attribute__((vector_size(16)));
    const Halves halves = reinterpret_cast<Halves>(bits);
    return (halves[0] | halves[1]) != 0;
}

Bits unionOf(Bands bits) { return bits[0] | bits[1] | bits[2]; }

// Per lane, the bits when exactly one is set, else none.
Bands whenSingle(Bands bits) { return bits & emptyLanes(bits & (bits - 1u)); }

// The band bits of the given columns (bit c for column c) in all three rows.
constexpr Bits spreadColumns(Bits columns) { return columns | columns << 9 | columns << 18; }
Bands spreadColumns(Bands columns) { return columns | columns << 9 | columns << 18; }

// The cells of all three lanes, counted.
int countOf(Bands bits)
{
    bits = bits - ((bits >> 1) & 0x55555555u);
    bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0Fu;
    // Each byte now holds at most 8, so the three lanes add without carries.
    return static_cast<int>(((bits[0] + bits[1] + bits[2]) * 0x01010101u) >> 24);
}

// The number whose bit k plane k holds at one place.
int indexAt(const Bands (&planes)[4], int band, int bit)
{
    int index = 0;
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k)
        index |= static_cast<int>((planes[k][band] >> bit) & 1u) << k;
    return index;
}

struct Tables {
    Bands cell[81] = {};
    Bands peers[81] = {};
    std::uint32_t units[81] = {};
};

// Lanes cannot be written one by one in a constant expression: the bands are
// put together as words first.
constexpr Tables makeTables()
{
    Tables tables;
    for (int cell = 0; cell < 81; ++cell) {
        Bits self[3] = {};
        Bits peers[3] = {};
        self[cell / 27] = 1u << (cell % 27);
        for (int other = 0; other < 81; ++other)
            if (other != cell
                && (rowOf(other) == rowOf(cell) || columnOf(other) == columnOf(cell) || boxOf(other) == boxOf(cell)))
                peers[other / 27] |= 1u << (other % 27);
        tables.cell[cell] = Bands{self[0], self[1], self[2], 0};
        tables.peers[cell] = Bands{peers[0], peers[1], peers[2], 0};
        tables.units[cell] = (1u << rowOf(cell)) | (1u << (9 + columnOf(cell))) | (1u << (18 + boxOf(cell)));
    }
    return tables;
}

constexpr Tables kTables = makeTables();

} // namespace

Mask State::candidates(int cell) const
{
    const int band = cell / 27;
    const int bit = cell % 27;
    Mask mask = 0;
#pragma GCC unroll 9
    for (int d = 0; d < 9; ++d)
        mask |= static_cast<Mask>(((possible[d][band] >> bit) & 1u) << d);
    return mask;
}

SudokuGrid State::overlay(SudokuGrid grid) const
{
    for (int cell = 0; cell < 81; ++cell)
        if (grid.cells[rowOf(cell)][columnOf(cell)] == 0)
            grid.cells[rowOf(cell)][columnOf(cell)] = value[cell];
    return grid;
}

std::uint32_t ConstraintSearch::cleanUnitsOf(const std::uint8_t (&value)[81])
{
    Mask rows[9] = {};
    Mask columns[9] = {};
    Mask boxes[9] = {};
    int rowDigits[9] = {};
    int columnDigits[9] = {};
    int boxDigits[9] = {};
    for (int cell = 0; cell < 81; ++cell) {
        const Mask bit = bitOfValue(value[cell]);
        if (bit == 0)
            continue;
        rows[rowOf(cell)] |= bit;
        columns[columnOf(cell)] |= bit;
        boxes[boxOf(cell)] |= bit;
        ++rowDigits[rowOf(cell)];
        ++columnDigits[columnOf(cell)];
        ++boxDigits[boxOf(cell)];
    }
    // Clean: as many digit cells as distinct digits.
    std::uint32_t clean = 0;
    for (int i = 0; i < 9; ++i) {
        clean |= static_cast<std::uint32_t>(countOf(rows[i]) == rowDigits[i]) << i;
        clean |= static_cast<std::uint32_t>(countOf(columns[i]) == columnDigits[i]) << (9 + i);
        clean |= static_cast<std::uint32_t>(countOf(boxes[i]) == boxDigits[i]) << (18 + i);
    }
    return clean;
}

ConstraintSearch::ConstraintSearch(std::uint32_t cleanUnits)
    : cleanUnits_(cleanUnits)
{
}

bool ConstraintSearch::start(const std::uint8_t (&value)[81], State& state)
{
    state.unfixed = 0;
    state.unfixedCells = Bands{};
    for (int cell = 0; cell < 81; ++cell) {
        state.value[cell] = value[cell];
        if (value[cell] == 0) {
            state.unfixedCells |= kTables.cell[cell];
            ++state.unfixed;
        }
    }
    state.changed = kAllDigits;
    for (int d = 0; d < 9; ++d) {
        state.unitsHolding[d] = 0;
        state.possible[d] = state.unfixedCells;
    }
    for (int cell = 0; cell < 81; ++cell) {
        const Mask bit = bitOfValue(value[cell]);
        if (bit == 0)
            continue;
        const int d = lowestIndex(bit);
        state.possible[d] &= ~kTables.peers[cell];
        state.unitsHolding[d] |= kTables.units[cell];
    }
    return settle(state);
}

bool ConstraintSearch::place(State& state, int cell, int digit)
{
    if ((state.candidates(cell) & bitOf(digit)) == 0)
        return false;
    fix(state, cell, digit - 1);
    return settle(state);
}

bool ConstraintSearch::eliminate(State& state, int cell, Mask digits)
{
    const Mask gone = static_cast<Mask>(state.candidates(cell) & digits);
    for (Mask left = gone; left != 0; left &= left - 1)
        state.possible[lowestIndex(left)] &= ~kTables.cell[cell];
    state.changed |= gone;
    return settle(state);
}

void ConstraintSearch::fix(State& state, int cell, int d)
{
    state.changed |= state.candidates(cell);
#pragma GCC unroll 9
    for (int e = 0; e < 9; ++e)
        state.possible[e] &= ~kTables.cell[cell];
    enter(state, cell, d);
}

// No digit but d may still have the cell's place.
void ConstraintSearch::enter(State& state, int cell, int d)
{
    state.possible[d] &= ~(kTables.peers[cell] | kTables.cell[cell]);
    state.unfixedCells &= ~kTables.cell[cell];
    state.value[cell] = static_cast<std::uint8_t>(d + 1);
    state.unitsHolding[d] |= kTables.units[cell];
    --state.unfixed;
}

// Fixes, in one sweep, every cell that has one digit left; false when a
// cell has none (also when an earlier fix of the sweep took its digit).
bool ConstraintSearch::nakedSingles(State& state, bool& progress)
{
    Bands once = {};
    Bands twice = {};
    // Bit k of each cell's digit index, for the cells with one digit: read
    // from these rather than from the state, which each fix changes.
    Bands indexBits[4] = {};
#pragma GCC unroll 9
    for (int d = 0; d < 9; ++d) {
        twice |= once & state.possible[d];
        once |= state.possible[d];
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            if ((d >> k) & 1)
                indexBits[k] |= state.possible[d];
    }
    if (anyOf(state.unfixedCells & ~once))
        return false;
    const Bands singles = once & ~twice;
    if (!anyOf(singles))
        return true;
    progress = true;
    for (int band = 0; band < 3; ++band) {
        for (Bits left = singles[band]; left != 0; left &= left - 1) {
            const int bit = lowestIndex(left);
            const int d = indexAt(indexBits, band, bit);
            if (((state.possible[d][band] >> bit) & 1u) == 0)
                return false;
            state.changed |= static_cast<Mask>(1u << d);
            enter(state, band * 27 + bit, d);
        }
    }
    return true;
}

// One look at a digit's places. In a clean unit that does not hold the
// digit yet: no place left is a contradiction (false); one place is a hidden
// single (into singles); places in a box that lie on one line take the digit
// off the rest of the line, places on a line that lie in one box take it off
// the rest of the box. Eliminations are made only when no single was found,
// since a placement makes them anyway or changes them.
// Without branches: which unit holds one place or none is data, and
// mispredicted jumps on it cost more than the few operations.
bool ConstraintSearch::digitPass(State& state, int d, Bands& singles, bool& eliminated) const
{
    const std::uint32_t open = cleanUnits_ & ~state.unitsHolding[d];
    singles = Bands{};
    if (open == 0)
        return true;
    const Bands word = state.possible[d];
    const Bands openUnits = Bands{} + open;
    const Bands r0 = word & kRowBits;
    const Bands r1 = (word >> 9) & kRowBits;
    const Bands r2 = word >> 18;
    const Bands columns = r0 | r1 | r2; // the columns with a place
    const Bands columnsOnce = (r0 ^ r1 ^ r2) & ~(r0 & r1 & r2); // with exactly one
    Bands rowOpen[3];
    Bands boxOpen[3];
    Bands dead = {};
    Bands found = {};
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        rowOpen[k] = setLanes(openUnits & kRowUnits[k]);
        boxOpen[k] = setLanes(openUnits & kBoxUnits[k]);
        const Bands row = (word >> (9 * k)) & kRowBits;
        dead |= rowOpen[k] & emptyLanes(row);
        found |= (whenSingle(row) & rowOpen[k]) << (9 * k);
        const Bands box = word & kBoxInBand[k];
        dead |= boxOpen[k] & emptyLanes(box);
        found |= whenSingle(box) & boxOpen[k];
    }
    if (anyOf(dead))
        return false;
    singles = found;
    bool any = anyOf(found);
    const Bits columnsOpen = (open >> 9) & kRowBits;
    if (columnsOpen & ~unionOf(columns))
        return false;
    const Bits shared = (columns[0] & columns[1]) | (columns[0] & columns[2]) | (columns[1] & columns[2]);
    const Bands inOneBand = columns & ~shared;
    if (const Bits once = columnsOpen & unionOf(columnsOnce & inOneBand)) {
        singles |= word & spreadColumns(once);
        any = true;
    }
    if (any)
        return true;
    // Only a band with an open row or box takes places off its boxes (one
    // without has places only where its units are unclean).
    const Bands openInOneBand = inOneBand & columnsOpen & setLanes(openUnits & kBandUnits);
    // Bit 9 * row + 3 * third where that box row has a place.
    const Bands segments = (word | (word >> 1) | (word >> 2)) & kSegmentStarts;
    Bands keep = ~Bands{};
    Bands columnsOut = {}; // per band: the columns that lose d in the other bands
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        // Box k of the band on one row: the row's other boxes lose d
        // (one bit times the row's nine: shifted by 9, less itself).
        const Bands boxRow = whenSingle((segments >> (3 * k)) & kBoxRowStarts) & boxOpen[k];
        keep &= ~((boxRow << 9) - boxRow) | kBoxInBand[k];
        // Row k of the band in one box: the box's other rows lose d.
        const Bands rowBox = whenSingle((segments >> (9 * k)) & kRowBoxStarts) & rowOpen[k];
        keep &= ~spreadColumns((rowBox << 3) - rowBox) | (kRowBits << (9 * k));
        // Box k of the band in one column: the column's other bands lose d.
        columnsOut |= (whenSingle((columns >> (3 * k)) & 7u) & boxOpen[k]) << (3 * k);
        // Columns whose places all lie in this band, so in box k: the box's
        // other columns lose d.
        const Bands inBox = openInOneBand & (7u << (3 * k));
        keep &= ~(kBoxInBand[k] & setLanes(inBox)) | spreadColumns(whenSingle(inBox));
    }
    const Bands othersOut = __builtin_shufflevector(columnsOut, columnsOut, 1, 2, 0, 3)
        | __builtin_shufflevector(columnsOut, columnsOut, 2, 0, 1, 3);
    const Bands kept = word & keep & ~spreadColumns(othersOut);
    state.possible[d] = kept;
    eliminated = anyOf(kept ^ word);
    return true;
}

// A hidden single found earlier in the sweep may have been taken since:
// by the same digit through another unit (nothing to do), or otherwise,
// which leaves its unit without a place for the digit.
bool ConstraintSearch::digitPasses(State& state, bool& progress)
{
    // Digits that lost places here are looked at again after the naked
    // singles that their eliminations may have made.
    Mask eliminated = 0;
    while (state.changed != 0 && !progress) {
        const int d = lowestIndex(state.changed);
        state.changed &= static_cast<Mask>(state.changed - 1);
        Bands singles;
        bool lostPlaces = false;
        if (!digitPass(state, d, singles, lostPlaces))
            return false;
        if (lostPlaces) {
            eliminated |= static_cast<Mask>(1u << d);
            continue;
        }
        for (int band = 0; band < 3; ++band) {
            for (Bits left = singles[band]; left != 0; left &= left - 1) {
                const int cell = band * 27 + lowestIndex(left);
                if (state.value[cell] == d + 1)
                    continue;
                if ((state.possible[d][band] & left & (0u - left)) == 0)
                    return false;
                fix(state, cell, d);
                progress = true;
            }
        }
    }
    state.changed |= eliminated;
    progress = progress || eliminated != 0;
    return true;
}

bool ConstraintSearch::settle(State& state)
{
    for (;;) {
        bool progress = false;
        if (!nakedSingles(state, progress))
            return false;
        if (progress)
            continue;
        if (state.unfixed == 0)
            return true;
        if (!digitPasses(state, progress))
            return false;
        if (!progress)
            return true;
    }
}

// The unfixed cell to branch on in a free search: of the cells with two
// candidates, the one whose digits reach the most peers (either branch then
// removes the most candidates); without one, the first with the fewest.
int ConstraintSearch::branchingCell(const State& state) const
{
    Bands once = {};
    Bands twice = {};
    Bands thrice = {};
#pragma GCC unroll 9
    for (int d = 0; d < 9; ++d) {
        thrice |= twice & state.possible[d];
        twice |= once & state.possible[d];
        once |= state.possible[d];
    }
    const Bands pairs = twice & ~thrice;
    if (anyOf(pairs)) {
        int bestScore = -1;
        int bestCell = -1;
        for (int band = 0; band < 3; ++band) {
            for (Bits left = pairs[band]; left != 0; left &= left - 1) {
                const int cell = band * 27 + lowestIndex(left);
                const Mask digits = state.candidates(cell);
                const int a = lowestIndex(digits);
                const int b = lowestIndex(digits & (digits - 1));
                const int score = countOf((state.possible[a] | state.possible[b]) & kTables.peers[cell]);
                if (score > bestScore) {
                    bestScore = score;
                    bestCell = cell;
                }
            }
        }
        return bestCell;
    }
    int best = 10;
    int bestCell = -1;
    for (int cell = 0; cell < 81; ++cell) {
        if (state.value[cell] != 0)
            continue;
        const int count = digitmask::countOf(state.candidates(cell));
        if (count < best) {
            best = count;
            bestCell = cell;
        }
    }
    return bestCell;
}

bool ConstraintSearch::findAny(const State& state, State& found, Path* path)
{
    if (path != nullptr)
        path->length = 0;
    if (!findFrom(state, found, path))
        return false;
    if (path != nullptr)
        std::reverse(path->steps, path->steps + path->length);
    return true;
}

// Records the path innermost first, as the recursion unwinds.
bool ConstraintSearch::findFrom(const State& state, State& found, Path* path)
{
    if (state.unfixed == 0) {
        found = state;
        return true;
    }
    const int cell = branchingCell(state);
    Mask refuted = 0;
    for (Mask left = state.candidates(cell); left != 0; left &= left - 1) {
        trials_ += (left & (left - 1)) != 0;
        const Mask bit = lowestBit(left);
        State child = state;
        if (place(child, cell, digitOf(bit)) && findFrom(child, found, path)) {
            if (path != nullptr)
                path->steps[path->length++]
                    = {static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digitOf(bit)), refuted};
            return true;
        }
        refuted |= bit;
    }
    return false;
}

int ConstraintSearch::count(const State& state, int limit, State& first)
{
    int found = 0;
    countFrom(state, limit, found, first);
    return found;
}

void ConstraintSearch::countFrom(const State& state, int limit, int& found, State& first)
{
    if (state.unfixed == 0) {
        if (found++ == 0)
            first = state;
        return;
    }
    const int cell = branchingCell(state);
    for (Mask left = state.candidates(cell); left != 0 && found < limit; left &= left - 1) {
        trials_ += (left & (left - 1)) != 0;
        State child = state;
        if (place(child, cell, digitOf(lowestBit(left))))
            countFrom(child, limit, found, first);
    }
}
