#include "puzzle/IntersectionFinder.h"

#include <bit>

#include "puzzle/BoardUnits.h"
#include "puzzle/SingleFinder.h"

namespace {

// Calls visit(source, target, digit, eliminations) for each intersection in
// which every place of digit in source (two or more) lies in target and some
// cell of target outside source still lists digit, until visit gives a step.
template <class Visit>
std::optional<TechniqueStep> forEachLock(const CandidateGrid& grid, bool fromBoxes, Visit&& visit)
{
    const int firstSource = fromBoxes ? BoardUnits::boxUnit(0) : BoardUnits::rowUnit(0);
    const int lastSource = fromBoxes ? BoardUnits::boxUnit(8) : BoardUnits::columnUnit(8);
    for (int source = firstSource; source <= lastSource; ++source) {
        for (int digit = 1; digit <= 9; ++digit) {
            const std::uint16_t places = grid.positions(source, digit);
            if (std::popcount(places) < 2)
                continue;
            const std::array<int, 9>& cells = BoardUnits::cellsOf(source);
            const int first = cells[std::countr_zero(places)];
            for (const int target : BoardUnits::unitsOf(first)) {
                if (target == source || BoardUnits::isBox(target) == fromBoxes)
                    continue;
                bool confined = true;
                for (int k = 0; k < 9; ++k)
                    confined = confined && ((places & (1u << k)) == 0 || BoardUnits::indexIn(target, cells[k]) >= 0);
                if (!confined)
                    continue;
                std::vector<TechniqueStep::Mark> eliminations;
                for (const int cell : BoardUnits::cellsOf(target)) {
                    if (BoardUnits::indexIn(source, cell) < 0 && grid.hasCandidate(cell, digit))
                        eliminations.push_back({cell, digit});
                }
                if (eliminations.empty())
                    continue;
                if (auto step = visit(digit, std::move(eliminations)))
                    return step;
            }
        }
    }
    return std::nullopt;
}

TechniqueStep eliminationStep(const char* technique, int rating, std::vector<TechniqueStep::Mark> eliminations)
{
    TechniqueStep step;
    step.technique = technique;
    step.rating = rating;
    step.eliminations = std::move(eliminations);
    return step;
}

} // namespace

std::optional<TechniqueStep> IntersectionFinder::pointing(const CandidateGrid& grid)
{
    return forEachLock(grid, true, [](int, std::vector<TechniqueStep::Mark> eliminations) {
        return std::optional<TechniqueStep>(eliminationStep("pointing", 26, std::move(eliminations)));
    });
}

std::optional<TechniqueStep> IntersectionFinder::claiming(const CandidateGrid& grid)
{
    return forEachLock(grid, false, [](int, std::vector<TechniqueStep::Mark> eliminations) {
        return std::optional<TechniqueStep>(eliminationStep("claiming", 28, std::move(eliminations)));
    });
}

std::optional<TechniqueStep> IntersectionFinder::directPointing(const CandidateGrid& grid)
{
    return forEachLock(grid, true, [&grid](int digit, std::vector<TechniqueStep::Mark> eliminations) {
        CandidateGrid after = grid;
        for (const TechniqueStep::Mark& mark : eliminations)
            after.eliminate(mark.cell, mark.digit);
        for (const TechniqueStep::Mark& mark : eliminations) {
            if (const auto single
                = SingleFinder::loneCell(after, BoardUnits::boxUnit(BoardUnits::boxOf(mark.cell)), digit)) {
                TechniqueStep step;
                step.technique = "direct-pointing";
                step.rating = 17;
                step.placements.push_back(*single);
                return std::optional<TechniqueStep>(step);
            }
        }
        return std::optional<TechniqueStep>();
    });
}
