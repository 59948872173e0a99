#include "puzzle/SubsetFinder.h"

#include <array>
#include <bit>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "puzzle/SingleFinder.h"

namespace {

const char* nakedName(int size)
{
    static const char* const names[] = {"naked-pair", "naked-triple", "naked-quad"};
    return names[size - 2];
}

int nakedRating(int size)
{
    static const int ratings[] = {30, 36, 50};
    return ratings[size - 2];
}

const char* hiddenName(int size)
{
    static const char* const names[] = {"hidden-pair", "hidden-triple", "hidden-quad"};
    return names[size - 2];
}

int hiddenRating(int size)
{
    static const int ratings[] = {34, 40, 54};
    return ratings[size - 2];
}

// Calls visit with each choice of size entries of masks (as a bit set of
// their indices) whose masks together have exactly size bits, until it
// returns true; true when it did.
template <class Visit> bool forEachSubset(const std::vector<std::uint16_t>& masks, int size, Visit&& visit)
{
    const int n = static_cast<int>(masks.size());
    std::vector<int> chosen;
    auto recurse = [&](auto&& self, int from, std::uint16_t together) -> bool {
        if (std::popcount(together) > size)
            return false;
        if (static_cast<int>(chosen.size()) == size) {
            if (std::popcount(together) != size)
                return false;
            std::uint16_t indices = 0;
            for (const int index : chosen)
                indices = static_cast<std::uint16_t>(indices | (1u << index));
            return visit(indices, together);
        }
        for (int i = from; i < n; ++i) {
            chosen.push_back(i);
            const bool done = self(self, i + 1, static_cast<std::uint16_t>(together | masks[i]));
            chosen.pop_back();
            if (done)
                return true;
        }
        return false;
    };
    return recurse(recurse, 0, 0);
}

// Calls judge(grid, unit, step) for each hidden subset of size digits whose
// cells list other digits too (step strikes those), until judge gives a step.
template <class Judge> std::optional<TechniqueStep> hiddenSubset(const CandidateGrid& grid, int size, Judge&& judge)
{
    std::optional<TechniqueStep> found;
    for (int unit = 0; unit < BoardUnits::kUnits && !found; ++unit) {
        std::vector<int> digits;
        std::vector<std::uint16_t> places;
        for (int digit = 1; digit <= 9; ++digit) {
            const std::uint16_t where = grid.positions(unit, digit);
            const int n = std::popcount(where);
            if (n >= 2 && n <= size) {
                digits.push_back(digit);
                places.push_back(where);
            }
        }
        const std::array<int, 9>& unitCells = BoardUnits::cellsOf(unit);
        forEachSubset(places, size, [&](std::uint16_t chosen, std::uint16_t cellIndices) {
            std::uint16_t kept = 0;
            for (std::size_t i = 0; i < digits.size(); ++i) {
                if ((chosen & (1u << i)) != 0)
                    kept = static_cast<std::uint16_t>(kept | CandidateGrid::bit(digits[i]));
            }
            TechniqueStep step;
            for (int k = 0; k < 9; ++k) {
                if ((cellIndices & (1u << k)) == 0)
                    continue;
                const std::uint16_t extra = static_cast<std::uint16_t>(grid.candidates(unitCells[k]) & ~kept);
                for (int digit = 1; digit <= 9; ++digit) {
                    if ((extra & CandidateGrid::bit(digit)) != 0)
                        step.eliminations.push_back({unitCells[k], digit});
                }
            }
            if (step.eliminations.empty())
                return false;
            found = judge(grid, unit, std::move(step));
            return found.has_value();
        });
    }
    return found;
}

} // namespace

std::optional<TechniqueStep> SubsetFinder::naked(const CandidateGrid& grid, int size)
{
    std::optional<TechniqueStep> found;
    for (int unit = 0; unit < BoardUnits::kUnits && !found; ++unit) {
        std::vector<int> cells;
        std::vector<std::uint16_t> masks;
        for (const int cell : BoardUnits::cellsOf(unit)) {
            const int n = CandidateGrid::count(grid.candidates(cell));
            if (grid.value(cell) == 0 && n >= 2 && n <= size) {
                cells.push_back(cell);
                masks.push_back(grid.candidates(cell));
            }
        }
        forEachSubset(masks, size, [&](std::uint16_t chosen, std::uint16_t digits) {
            TechniqueStep step;
            step.technique = nakedName(size);
            step.rating = nakedRating(size);
            for (const int cell : BoardUnits::cellsOf(unit)) {
                bool inSubset = false;
                for (std::size_t i = 0; i < cells.size(); ++i)
                    inSubset = inSubset || ((chosen & (1u << i)) != 0 && cells[i] == cell);
                if (inSubset || grid.value(cell) != 0)
                    continue;
                for (int digit = 1; digit <= 9; ++digit) {
                    if ((digits & CandidateGrid::bit(digit)) != 0 && grid.hasCandidate(cell, digit))
                        step.eliminations.push_back({cell, digit});
                }
            }
            if (step.eliminations.empty())
                return false;
            found = std::move(step);
            return true;
        });
    }
    return found;
}

std::optional<TechniqueStep> SubsetFinder::hidden(const CandidateGrid& grid, int size)
{
    return hiddenSubset(grid, size, [size](const CandidateGrid&, int, TechniqueStep step) {
        step.technique = hiddenName(size);
        step.rating = hiddenRating(size);
        return std::optional<TechniqueStep>(std::move(step));
    });
}

std::optional<TechniqueStep> SubsetFinder::directHidden(const CandidateGrid& grid, int size)
{
    return hiddenSubset(grid, size, [size](const CandidateGrid& before, int unit, TechniqueStep step) {
        CandidateGrid after = before;
        after.apply(step);
        for (const TechniqueStep::Mark& mark : step.eliminations) {
            if (const auto single = SingleFinder::loneCell(after, unit, mark.digit)) {
                TechniqueStep direct;
                direct.technique = size == 2 ? "direct-hidden-pair" : "direct-hidden-triple";
                direct.rating = size == 2 ? 20 : 25;
                direct.placements.push_back(*single);
                return std::optional<TechniqueStep>(direct);
            }
        }
        return std::optional<TechniqueStep>();
    });
}
