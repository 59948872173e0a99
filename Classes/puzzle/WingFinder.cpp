#include "puzzle/WingFinder.h"

#include <vector>

#include "puzzle/BoardUnits.h"

namespace {

// Strikes digit from every empty cell that sees each of the wing's cells
// that hold it.
std::optional<TechniqueStep> wingStep(
    const CandidateGrid& grid, const char* technique, int rating, int digit, const std::vector<int>& holders)
{
    TechniqueStep step;
    step.technique = technique;
    step.rating = rating;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (!grid.hasCandidate(cell, digit))
            continue;
        bool seesAll = true;
        for (const int holder : holders)
            seesAll = seesAll && BoardUnits::sees(cell, holder);
        if (seesAll)
            step.eliminations.push_back({cell, digit});
    }
    if (step.eliminations.empty())
        return std::nullopt;
    return step;
}

} // namespace

std::optional<TechniqueStep> WingFinder::xyWing(const CandidateGrid& grid)
{
    for (int pivot = 0; pivot < BoardUnits::kCells; ++pivot) {
        const std::uint16_t pivotMask = grid.candidates(pivot);
        if (CandidateGrid::count(pivotMask) != 2)
            continue;
        std::vector<int> pincers;
        for (const int peer : BoardUnits::peersOf(pivot)) {
            const std::uint16_t mask = grid.candidates(peer);
            if (CandidateGrid::count(mask) == 2 && CandidateGrid::count(mask & pivotMask) == 1)
                pincers.push_back(peer);
        }
        for (std::size_t i = 0; i < pincers.size(); ++i) {
            for (std::size_t j = i + 1; j < pincers.size(); ++j) {
                const std::uint16_t first = grid.candidates(pincers[i]);
                const std::uint16_t second = grid.candidates(pincers[j]);
                const std::uint16_t shared = static_cast<std::uint16_t>(first & second);
                if (CandidateGrid::count(shared) != 1 || (shared & pivotMask) != 0
                    || (first & pivotMask) == (second & pivotMask))
                    continue;
                if (auto step
                    = wingStep(grid, "xy-wing", 42, CandidateGrid::firstDigit(shared), {pincers[i], pincers[j]}))
                    return step;
            }
        }
    }
    return std::nullopt;
}

std::optional<TechniqueStep> WingFinder::xyzWing(const CandidateGrid& grid)
{
    for (int pivot = 0; pivot < BoardUnits::kCells; ++pivot) {
        const std::uint16_t pivotMask = grid.candidates(pivot);
        if (CandidateGrid::count(pivotMask) != 3)
            continue;
        std::vector<int> pincers;
        for (const int peer : BoardUnits::peersOf(pivot)) {
            const std::uint16_t mask = grid.candidates(peer);
            if (CandidateGrid::count(mask) == 2 && (mask & ~pivotMask) == 0)
                pincers.push_back(peer);
        }
        for (std::size_t i = 0; i < pincers.size(); ++i) {
            for (std::size_t j = i + 1; j < pincers.size(); ++j) {
                const std::uint16_t first = grid.candidates(pincers[i]);
                const std::uint16_t second = grid.candidates(pincers[j]);
                if (first == second)
                    continue;
                const int digit = CandidateGrid::firstDigit(static_cast<std::uint16_t>(first & second));
                if (auto step = wingStep(grid, "xyz-wing", 44, digit, {pivot, pincers[i], pincers[j]}))
                    return step;
            }
        }
    }
    return std::nullopt;
}
