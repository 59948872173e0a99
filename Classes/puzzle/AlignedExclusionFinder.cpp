#include "puzzle/AlignedExclusionFinder.h"

#include <bitset>
#include <vector>

#include "puzzle/BoardUnits.h"

namespace {

using CellSet = std::bitset<81>;

struct Candidate {
    int cell = 0;
    CellSet excluders;
};

// Cells with two or more digits whose peers have no lone digit, each with
// its peers of two to size digits.
std::vector<Candidate> alignedCells(const CandidateGrid& grid, int size)
{
    std::vector<Candidate> cells;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (grid.value(cell) != 0 || CandidateGrid::count(grid.candidates(cell)) < 2)
            continue;
        Candidate candidate{cell, {}};
        bool loneNear = false;
        for (const int peer : BoardUnits::peersOf(cell)) {
            const int count = grid.value(peer) == 0 ? CandidateGrid::count(grid.candidates(peer)) : 0;
            loneNear = loneNear || count == 1;
            if (count >= 2 && count <= size)
                candidate.excluders.set(peer);
        }
        if (!loneNear && candidate.excluders.any())
            cells.push_back(candidate);
    }
    return cells;
}

std::optional<TechniqueStep> exclude(const CandidateGrid& grid, const std::vector<int>& cells, const CellSet& common)
{
    const int size = static_cast<int>(cells.size());
    std::vector<int> digits(size, 0);
    std::vector<std::uint16_t> used(size, 0);
    std::vector<std::uint16_t> excluders;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (common.test(cell))
            excluders.push_back(grid.candidates(cell));
    }
    auto allowed = [&] {
        std::uint16_t taken = 0;
        for (int i = 0; i < size; ++i) {
            taken = static_cast<std::uint16_t>(taken | CandidateGrid::bit(digits[i]));
            for (int j = 0; j < i; ++j) {
                if (digits[i] == digits[j] && BoardUnits::sees(cells[i], cells[j]))
                    return false;
            }
        }
        for (const std::uint16_t mask : excluders) {
            if ((mask & ~taken) == 0)
                return false;
        }
        return true;
    };
    auto visit = [&](auto&& self, int index) -> void {
        if (index == size) {
            if (allowed()) {
                for (int i = 0; i < size; ++i)
                    used[i] = static_cast<std::uint16_t>(used[i] | CandidateGrid::bit(digits[i]));
            }
            return;
        }
        for (int digit = 1; digit <= 9; ++digit) {
            if (grid.hasCandidate(cells[index], digit)) {
                digits[index] = digit;
                self(self, index + 1);
            }
        }
    };
    visit(visit, 0);
    TechniqueStep step;
    step.technique = size == 2 ? "aligned-pair-exclusion" : "aligned-triple-exclusion";
    step.rating = size == 2 ? 62 : 75;
    for (int i = 0; i < size; ++i) {
        for (int digit = 1; digit <= 9; ++digit) {
            if (grid.hasCandidate(cells[i], digit) && (used[i] & CandidateGrid::bit(digit)) == 0)
                step.eliminations.push_back({cells[i], digit});
        }
    }
    if (step.eliminations.empty())
        return std::nullopt;
    return step;
}

} // namespace

std::optional<TechniqueStep> AlignedExclusionFinder::pairs(const CandidateGrid& grid)
{
    const std::vector<Candidate> cells = alignedCells(grid, 2);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const CellSet common = cells[i].excluders & cells[j].excluders;
            if (common.count() < 2)
                continue;
            if (auto step = exclude(grid, {cells[i].cell, cells[j].cell}, common))
                return step;
        }
    }
    return std::nullopt;
}

std::optional<TechniqueStep> AlignedExclusionFinder::triples(const CandidateGrid& grid)
{
    const std::vector<Candidate> cells = alignedCells(grid, 3);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const CellSet twin = cells[i].excluders & cells[j].excluders;
            if (twin.count() < 2)
                continue;
            for (std::size_t k = j + 1; k < cells.size(); ++k) {
                const CellSet common = twin & cells[k].excluders;
                if (common.count() < 2)
                    continue;
                if (auto step = exclude(grid, {cells[i].cell, cells[j].cell, cells[k].cell}, common))
                    return step;
            }
        }
    }
    return std::nullopt;
}
