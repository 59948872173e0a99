#include "puzzle/EmptyRectangleFinder.h"

#include <bit>

#include "puzzle/BoardUnits.h"

namespace {

// The cross (row, column) of the digit's places in the box, if any.
bool crossOf(const CandidateGrid& grid, int box, int digit, int& crossRow, int& crossColumn)
{
    const std::uint16_t places = grid.positions(BoardUnits::boxUnit(box), digit);
    if (std::popcount(places) < 2)
        return false;
    const std::array<int, 9>& cells = BoardUnits::cellsOf(BoardUnits::boxUnit(box));
    for (int row = box / 3 * 3; row < box / 3 * 3 + 3; ++row) {
        for (int column = box % 3 * 3; column < box % 3 * 3 + 3; ++column) {
            bool onCross = true;
            bool offRow = false;
            bool offColumn = false;
            for (int k = 0; k < 9; ++k) {
                if ((places & (1u << k)) == 0)
                    continue;
                const int r = BoardUnits::rowOf(cells[k]);
                const int c = BoardUnits::columnOf(cells[k]);
                onCross = onCross && (r == row || c == column);
                offRow = offRow || r != row;
                offColumn = offColumn || c != column;
            }
            // On both lines: otherwise the box only points.
            if (onCross && offRow && offColumn) {
                crossRow = row;
                crossColumn = column;
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::optional<TechniqueStep> EmptyRectangleFinder::find(const CandidateGrid& grid, int rating)
{
    for (int digit = 1; digit <= 9; ++digit) {
        for (int box = 0; box < 9; ++box) {
            int crossRow = 0;
            int crossColumn = 0;
            if (!crossOf(grid, box, digit, crossRow, crossColumn))
                continue;
            // transposed: the link in a row, ends on column crossColumn.
            for (const bool transposed : {false, true}) {
                for (int line = 0; line < 9; ++line) {
                    const int unit = transposed ? BoardUnits::rowUnit(line) : BoardUnits::columnUnit(line);
                    const std::uint16_t places = grid.positions(unit, digit);
                    if (std::popcount(places) != 2)
                        continue;
                    const std::array<int, 9>& cells = BoardUnits::cellsOf(unit);
                    const int ends[2] = {cells[std::countr_zero(places)],
                        cells[std::countr_zero(static_cast<std::uint16_t>(places & (places - 1)))]};
                    for (int e = 0; e < 2; ++e) {
                        const int near = ends[e];
                        const int far = ends[1 - e];
                        if (BoardUnits::boxOf(near) == box || BoardUnits::boxOf(far) == box)
                            continue;
                        const bool meets = transposed ? BoardUnits::columnOf(near) == crossColumn
                                                      : BoardUnits::rowOf(near) == crossRow;
                        if (!meets)
                            continue;
                        const int target = transposed ? crossRow * 9 + BoardUnits::columnOf(far)
                                                      : BoardUnits::rowOf(far) * 9 + crossColumn;
                        if (BoardUnits::boxOf(target) == box || !grid.hasCandidate(target, digit))
                            continue;
                        return TechniqueStep{"empty-rectangle", rating, {}, {{target, digit}}};
                    }
                }
            }
        }
    }
    return std::nullopt;
}
