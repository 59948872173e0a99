#include "puzzle/TurbotFinder.h"

#include <bit>
#include <vector>

#include "puzzle/BoardUnits.h"

namespace {

struct StrongLink {
    int unit = 0;
    int first = 0;
    int second = 0;
};

std::vector<StrongLink> strongLinks(const CandidateGrid& grid, int digit)
{
    std::vector<StrongLink> links;
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        const std::uint16_t places = grid.positions(unit, digit);
        if (std::popcount(places) != 2)
            continue;
        const std::array<int, 9>& cells = BoardUnits::cellsOf(unit);
        links.push_back({unit, cells[std::countr_zero(places)],
            cells[std::countr_zero(static_cast<std::uint16_t>(places & (places - 1)))]});
    }
    return links;
}

int ratingOf(int firstUnit, int secondUnit)
{
    if (BoardUnits::isBox(firstUnit) || BoardUnits::isBox(secondUnit))
        return 42;
    const bool firstIsRow = firstUnit < 9;
    const bool secondIsRow = secondUnit < 9;
    return firstIsRow == secondIsRow ? 40 : 41;
}

const char* nameOf(int rating)
{
    return rating == 40 ? "skyscraper" : rating == 41 ? "two-string-kite" : "turbot-fish";
}

// a=b, c=d with b seeing c: the digit leaves every other cell seeing a and d.
std::vector<TechniqueStep::Mark> eliminations(const CandidateGrid& grid, int digit, int a, int b, int c, int d)
{
    std::vector<TechniqueStep::Mark> marks;
    if (a == d || a == c || b == d || b == c || !BoardUnits::sees(b, c))
        return marks;
    for (const int cell : BoardUnits::peersOf(a)) {
        if (cell != b && cell != c && cell != d && BoardUnits::sees(cell, d) && grid.hasCandidate(cell, digit))
            marks.push_back({cell, digit});
    }
    return marks;
}

} // namespace

std::optional<TechniqueStep> TurbotFinder::find(const CandidateGrid& grid)
{
    std::optional<TechniqueStep> best;
    for (int digit = 1; digit <= 9; ++digit) {
        const std::vector<StrongLink> links = strongLinks(grid, digit);
        for (std::size_t i = 0; i < links.size(); ++i) {
            for (std::size_t j = i + 1; j < links.size(); ++j) {
                const int rating = ratingOf(links[i].unit, links[j].unit);
                if (best && best->rating <= rating)
                    continue;
                const StrongLink& p = links[i];
                const StrongLink& q = links[j];
                // Either end of each link may be the one that joins.
                for (const auto& [a, b, c, d] :
                    {std::array{p.first, p.second, q.first, q.second}, std::array{p.first, p.second, q.second, q.first},
                        std::array{p.second, p.first, q.first, q.second},
                        std::array{p.second, p.first, q.second, q.first}}) {
                    std::vector<TechniqueStep::Mark> marks = eliminations(grid, digit, a, b, c, d);
                    if (marks.empty())
                        continue;
                    best = TechniqueStep{nameOf(rating), rating, {}, std::move(marks)};
                    break;
                }
            }
        }
        if (best && best->rating == 40)
            break;
    }
    return best;
}
