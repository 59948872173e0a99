#include "puzzle/BoardUnits.h"

namespace {

struct Tables {
    std::array<std::array<int, 9>, BoardUnits::kUnits> unitCells{};
    std::array<std::array<int, 3>, BoardUnits::kCells> cellUnits{};
    std::array<std::array<int, 20>, BoardUnits::kCells> peers{};
    std::array<std::array<bool, BoardUnits::kCells>, BoardUnits::kCells> sees{};

    Tables()
    {
        for (int i = 0; i < 9; ++i) {
            for (int k = 0; k < 9; ++k) {
                unitCells[BoardUnits::rowUnit(i)][k] = i * 9 + k;
                unitCells[BoardUnits::columnUnit(i)][k] = k * 9 + i;
                unitCells[BoardUnits::boxUnit(i)][k] = ((i / 3) * 3 + k / 3) * 9 + (i % 3) * 3 + k % 3;
            }
        }
        for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
            cellUnits[cell] = {BoardUnits::rowUnit(BoardUnits::rowOf(cell)),
                BoardUnits::columnUnit(BoardUnits::columnOf(cell)), BoardUnits::boxUnit(BoardUnits::boxOf(cell))};
            int count = 0;
            for (int other = 0; other < BoardUnits::kCells; ++other) {
                const bool shared = other != cell
                    && (BoardUnits::rowOf(other) == BoardUnits::rowOf(cell)
                        || BoardUnits::columnOf(other) == BoardUnits::columnOf(cell)
                        || BoardUnits::boxOf(other) == BoardUnits::boxOf(cell));
                sees[cell][other] = shared;
                if (shared)
                    peers[cell][count++] = other;
            }
        }
    }
};

const Tables& tables()
{
    static const Tables instance;
    return instance;
}

} // namespace

const std::array<int, 9>& BoardUnits::cellsOf(int unit) { return tables().unitCells[unit]; }

const std::array<int, 3>& BoardUnits::unitsOf(int cell) { return tables().cellUnits[cell]; }

const std::array<int, 20>& BoardUnits::peersOf(int cell) { return tables().peers[cell]; }

bool BoardUnits::sees(int a, int b) { return tables().sees[a][b]; }

int BoardUnits::indexIn(int unit, int cell)
{
    const std::array<int, 9>& cells = cellsOf(unit);
    for (int k = 0; k < 9; ++k) {
        if (cells[k] == cell)
            return k;
    }
    return -1;
}
