#include "puzzle/UniquenessFinder.h"

#include <array>
#include <bit>

#include "puzzle/BoardUnits.h"

namespace {

constexpr int kRectangleRating = 45;

TechniqueStep rectangleStep() { return TechniqueStep{"unique-rectangle", kRectangleRating, {}, {}}; }

void strike(const CandidateGrid& grid, TechniqueStep& step, int cell, std::uint16_t digits)
{
    for (int digit = 1; digit <= 9; ++digit) {
        if ((digits & CandidateGrid::bit(digit)) != 0 && grid.hasCandidate(cell, digit))
            step.eliminations.push_back({cell, digit});
    }
}

// The four cells in order top-left, top-right, bottom-left, bottom-right;
// floors and roofs are opposite sides (both rows or both columns).
using Corners = std::array<int, 4>;

// Type 1: three corners hold only the pair, so the fourth cannot be either.
std::optional<TechniqueStep> typeOne(const CandidateGrid& grid, const Corners& corners, std::uint16_t pair)
{
    int extraCorner = -1;
    for (const int cell : corners) {
        if (grid.candidates(cell) == pair)
            continue;
        if (extraCorner >= 0)
            return std::nullopt;
        extraCorner = cell;
    }
    if (extraCorner < 0)
        return std::nullopt;
    TechniqueStep step = rectangleStep();
    strike(grid, step, extraCorner, pair);
    return step;
}

// Types 2 and 4, with floors the two corners that hold only the pair and
// roofs the other two, which share a row or column.
std::optional<TechniqueStep> roofTypes(
    const CandidateGrid& grid, int floorA, int floorB, int roofA, int roofB, std::uint16_t pair)
{
    if (grid.candidates(floorA) != pair || grid.candidates(floorB) != pair)
        return std::nullopt;
    const std::uint16_t extraA = static_cast<std::uint16_t>(grid.candidates(roofA) & ~pair);
    const std::uint16_t extraB = static_cast<std::uint16_t>(grid.candidates(roofB) & ~pair);
    if (extraA == 0 || extraB == 0)
        return std::nullopt;
    // Type 2: one shared extra digit must sit in one of the roofs.
    if (extraA == extraB && std::popcount(extraA) == 1) {
        TechniqueStep step = rectangleStep();
        const int digit = CandidateGrid::firstDigit(extraA);
        for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
            if (cell != roofA && cell != roofB && BoardUnits::sees(cell, roofA) && BoardUnits::sees(cell, roofB)
                && grid.hasCandidate(cell, digit))
                step.eliminations.push_back({cell, digit});
        }
        if (!step.eliminations.empty())
            return step;
    }
    // Type 4: one digit of the pair is locked to the roofs in a unit they
    // share, so the other digit of the pair cannot be in either roof.
    for (const int unit : BoardUnits::unitsOf(roofA)) {
        if (BoardUnits::indexIn(unit, roofB) < 0)
            continue;
        const std::uint16_t roofs = static_cast<std::uint16_t>(
            (1u << BoardUnits::indexIn(unit, roofA)) | (1u << BoardUnits::indexIn(unit, roofB)));
        for (int digit = 1; digit <= 9; ++digit) {
            if ((pair & CandidateGrid::bit(digit)) == 0 || grid.positions(unit, digit) != roofs)
                continue;
            TechniqueStep step = rectangleStep();
            const std::uint16_t other = static_cast<std::uint16_t>(pair & ~CandidateGrid::bit(digit));
            strike(grid, step, roofA, other);
            strike(grid, step, roofB, other);
            if (!step.eliminations.empty())
                return step;
        }
    }
    return std::nullopt;
}

std::optional<TechniqueStep> rectangleAt(const CandidateGrid& grid, const Corners& corners)
{
    std::uint16_t common = CandidateGrid::kAllDigits;
    for (const int cell : corners) {
        if (grid.value(cell) != 0)
            return std::nullopt;
        common = static_cast<std::uint16_t>(common & grid.candidates(cell));
    }
    for (int x = 1; x <= 9; ++x) {
        for (int y = x + 1; y <= 9; ++y) {
            const std::uint16_t pair = static_cast<std::uint16_t>(CandidateGrid::bit(x) | CandidateGrid::bit(y));
            if ((common & pair) != pair)
                continue;
            if (auto step = typeOne(grid, corners, pair))
                return step;
            const auto [a, b, c, d] = corners;
            for (const auto& sides : {std::array<int, 4>{a, b, c, d}, std::array<int, 4>{c, d, a, b},
                     std::array<int, 4>{a, c, b, d}, std::array<int, 4>{b, d, a, c}}) {
                if (auto step = roofTypes(grid, sides[0], sides[1], sides[2], sides[3], pair))
                    return step;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<TechniqueStep> UniquenessFinder::uniqueRectangle(const CandidateGrid& grid)
{
    for (int r1 = 0; r1 < 9; ++r1) {
        for (int r2 = r1 + 1; r2 < 9; ++r2) {
            for (int c1 = 0; c1 < 9; ++c1) {
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    // Two boxes exactly: the rows share a band or the columns a stack.
                    if (r1 / 3 != r2 / 3 && c1 / 3 != c2 / 3)
                        continue;
                    const Corners corners{r1 * 9 + c1, r1 * 9 + c2, r2 * 9 + c1, r2 * 9 + c2};
                    if (auto step = rectangleAt(grid, corners))
                        return step;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<TechniqueStep> UniquenessFinder::bivalueGrave(const CandidateGrid& grid)
{
    int extraCell = -1;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (grid.value(cell) != 0)
            continue;
        const int n = CandidateGrid::count(grid.candidates(cell));
        if (n == 2)
            continue;
        if (n != 3 || extraCell >= 0)
            return std::nullopt;
        extraCell = cell;
    }
    if (extraCell < 0)
        return std::nullopt;
    // The extra digit is the one seen three times in the cell's row; without
    // it every digit of every unit would have zero or two places, a pattern
    // with zero or two solutions.
    const int row = BoardUnits::unitsOf(extraCell)[0];
    int extra = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        if (grid.hasCandidate(extraCell, digit) && std::popcount(grid.positions(row, digit)) == 3)
            extra = digit;
    }
    if (extra == 0)
        return std::nullopt;
    CandidateGrid without = grid;
    without.eliminate(extraCell, extra);
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        for (int digit = 1; digit <= 9; ++digit) {
            const int places = std::popcount(without.positions(unit, digit));
            if (places != 0 && places != 2)
                return std::nullopt;
        }
    }
    TechniqueStep step{"bug", 56, {}, {}};
    step.placements.push_back({extraCell, extra});
    return step;
}
