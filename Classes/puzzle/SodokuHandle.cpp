/*
 * Carves new puzzles and, separately, judges digits and completes boards passed in by value.
 * Generate builds a complete grid in solutionGrid_, copies it to puzzleGrid_ and empties cells
 * drawn from cellIndexList_ while their digit stays forced; a failed attempt starts over with
 * another complete grid. Validation and hints choose their search by the current mode number: one
 * path fills forced cells through SudoKuFit before an ordered search, the other goes through
 * Solve. Solve writes its result to solutionGrid_, the same member that generation uses, so the
 * grid kept there changes with such calls.
 */
#include "puzzle/SodokuHandle.h"

#include <bit>
#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "puzzle/CompletionSearch.h"
#include "puzzle/GameMode.h"
#include "puzzle/LevelProgress.h"
#include "puzzle/Sudoku.h"

namespace {

using Mask = std::uint16_t;

// Digit d is bit d - 1 in every mask, so the nine low bits stand for 1 to 9.
constexpr Mask kAllDigits = 0x1FF;
// Used twice in carving: as the number of cells emptied before the score is first looked at, and
// as the total that must stay reachable for an attempt to go on.
constexpr int kEasyCarveLimit = 30;

// Values other than 1 to 9 rule out no digit, as removal by value treats them.
constexpr Mask bitOfValue(int value)
{
    return value >= 1 && value <= 9 ? static_cast<Mask>(1u << (value - 1)) : Mask(0);
}
constexpr int boxOf(int row, int column) { return (row / 3) * 3 + column / 3; }
constexpr bool inBoard(int index) { return index >= 0 && index < 9; }

// The digits held by every row, column and box of a board.
struct UnitDigits {
    Mask row[9] = {};
    Mask column[9] = {};
    Mask box[9] = {};

    explicit UnitDigits(const SudokuGrid& grid)
    {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                mark(r, c, grid.cells[r][c]);
    }

    // Digits are only ever added. Taking a digit off the board needs a new UnitDigits, since a
    // cleared bit could still be held by another cell of the unit.
    void mark(int r, int c, int value)
    {
        const Mask bit = bitOfValue(value);
        row[r] |= bit;
        column[c] |= bit;
        box[boxOf(r, c)] |= bit;
    }

    Mask candidates(int r, int c) const
    {
        // The complement is taken on a promoted int and sets the bits above the ninth too; the
        // mask trims them.
        return kAllDigits & static_cast<Mask>(~(row[r] | column[c] | box[boxOf(r, c)]));
    }
};

// A set of cells, bit i % 64 of word i / 64.
struct CellSet {
    std::uint64_t word[2] = {};

    void add(int cell) { word[cell >> 6] |= std::uint64_t{1} << (cell & 63); }
    void remove(int cell) { word[cell >> 6] &= ~(std::uint64_t{1} << (cell & 63)); }

    // The first member at or after `from` (0 to 81), wrapping around to the
    // first one; -1 for an empty set.
    int nextFrom(int from) const
    {
        // Splitting at 64 keeps each shift below the word width, as shifting by 64 would be
        // undefined. With members 3 and 70, starting from 71 finds nothing in the high word and
        // wraps to 3.
        if (from < 64) {
            if (const std::uint64_t low = word[0] & (~std::uint64_t{0} << from))
                return std::countr_zero(low);
            if (word[1] != 0)
                return 64 + std::countr_zero(word[1]);
        } else if (const std::uint64_t high = word[1] & (~std::uint64_t{0} << (from - 64))) {
            return 64 + std::countr_zero(high);
        }
        if (word[0] != 0)
            return std::countr_zero(word[0]);
        return word[1] != 0 ? 64 + std::countr_zero(word[1]) : -1;
    }
};

// For each cell, the 20 others that share its row, column or box. The cell itself is left out, so
// filling it does not queue it again.
struct PeerSets {
    CellSet of[81];

    constexpr PeerSets()
    {
        for (int cell = 0; cell < 81; ++cell)
            for (int other = 0; other < 81; ++other)
                if (other != cell
                    && (other / 9 == cell / 9 || other % 9 == cell % 9
                        || boxOf(other / 9, other % 9) == boxOf(cell / 9, cell % 9)))
                    of[cell].word[other >> 6] |= std::uint64_t{1} << (other & 63);
    }
};

constexpr PeerSets kPeers;

// Some empty cell of `row` outside the columns left .. left + 2 is listed
// with `bit` (the lists are the ones of the pre-fill's current round).
bool listedInRowOutside(const SudokuGrid& grid, const Mask lists[81], int row, int left, Mask bit)
{
    // The grid is tested as well as the list: a cell filled earlier in the same round still has
    // its old list but no longer competes for the digit.
    for (int c = 0; c < 9; ++c)
        if ((c < left || c >= left + 3) && grid.cells[row][c] == 0 && (lists[row * 9 + c] & bit))
            return true;
    return false;
}

bool listedInColumnOutside(const SudokuGrid& grid, const Mask lists[81], int column, int top, Mask bit)
{
    for (int r = 0; r < 9; ++r)
        if ((r < top || r >= top + 3) && grid.cells[r][column] == 0 && (lists[r * 9 + column] & bit))
            return true;
    return false;
}

// One box of the pre-fill's second step; true when it put a digit.
bool fillBoxSingles(SudokuGrid& grid, const Mask lists[81], int box)
{
    const int top = (box / 3) * 3;
    const int left = (box % 3) * 3;
    bool wasEmpty[9];
    Mask once = 0;
    Mask twice = 0;
    for (int k = 0; k < 9; ++k) {
        const int r = top + k / 3;
        const int c = left + k % 3;
        wasEmpty[k] = grid.cells[r][c] == 0;
        if (!wasEmpty[k])
            continue;
        // twice has to be updated before once, or each digit would count as repeated at its first
        // cell. Lists {1, 2} and {2, 3} give once {1, 2, 3} and twice {2}, leaving 1 and 3 as
        // singles.
        twice |= once & lists[r * 9 + c];
        once |= lists[r * 9 + c];
    }
    const Mask singles = once & static_cast<Mask>(~twice);
    bool placed = false;
    // A digit met once was met at its only cell, so the order first met is
    // cell by cell, digits ascending; a later digit of the same cell wins.
    for (int k = 0; k < 9 && singles != 0; ++k) {
        if (!wasEmpty[k])
            continue;
        const int r = top + k / 3;
        const int c = left + k % 3;
        // Walks the set bits from the lowest up: remaining & -remaining isolates one, and
        // remaining & (remaining - 1) drops it. Binary 10100 yields digit 3, then digit 5.
        for (Mask remaining = lists[r * 9 + c] & singles; remaining != 0; remaining &= remaining - 1) {
            const Mask bit = remaining & static_cast<Mask>(-remaining);
            if (listedInRowOutside(grid, lists, r, left, bit) || listedInColumnOutside(grid, lists, c, top, bit))
                continue;
            grid.cells[r][c] = std::countr_zero(static_cast<unsigned>(bit)) + 1;
            placed = true;
        }
    }
    return placed;
}

} // namespace

SodokuHandle::SodokuHandle()
{
    // Box b and place k map to a board position, both counted row by row: box 4, place 5 is row 3
    // + 1 = 4, column 3 + 2 = 5.
    for (int b = 0; b < 9; ++b)
        for (int k = 0; k < 9; ++k)
            boxCells_[b][k] = MyPoint{(b / 3) * 3 + k / 3, (b % 3) * 3 + k % 3};
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            boxNumbers_[r][c] = boxOf(r, c);
}

SodokuHandle::~SodokuHandle() = default;

void SodokuHandle::setModeSource(ModeSource source) { modeSource_ = std::move(source); }

int SodokuHandle::currentModeNo() const
{
    if (modeSource_)
        return modeSource_();
    if (LevelProgress* progress = LevelProgress::current())
        return progress->modeNo();
    return modeNo_;
}

SudokuGrid SodokuHandle::Generate(int modeNo)
{
    removedCount_ = 0;
    // Must be filled before any digit is drawn: the list starts as zeros, and AddNumberToCell
    // discards zeros, so it would place nothing.
    for (int i = 0; i < 9; ++i)
        digitList_[i] = i + 1;
    modeNo_ = modeNo;
    for (;;) {
        // The argument is the solution grid itself, so the result lands there directly. The call
        // also refills the cell index list that the carving below uses up.
        GenerateGridFromNullGrid(solutionGrid_);
        puzzleGrid_ = solutionGrid_;
        if (handleDifficulty() == 1)
            return puzzleGrid_;
    }
}

void SodokuHandle::GenerateGridFromNullGrid(SudokuGrid& grid)
{
    for (;;) {
        cellIndexList_.clear();
        for (int index = 0; index < 81; ++index)
            cellIndexList_.push_back(index);
        grid = SudokuGrid{};
        solutionGrid_ = SudokuGrid{};
        puzzleGrid_ = SudokuGrid{};
        // Left to right matters: the Delete helpers stop at the first empty cell, so they see the
        // earlier digits of the row only if there is no gap before this column.
        for (int column = 0; column < 9; ++column)
            AddNumberToCell(0, column);
        // Only the first row is random at this point; when no completion comes back, the whole
        // grid is dropped and a new first row drawn.
        const std::optional<Sudoku> completed = Sudoku(solutionGrid_, random_).CalulateSudoKu();
        if (completed) {
            solutionGrid_ = completed->getGrid();
            grid = solutionGrid_;
            return;
        }
    }
}

void SodokuHandle::AddNumberToCell(int row, int column)
{
    if (!inBoard(row) || !inBoard(column))
        return;
    // The list starts with digit d at entry d - 1, and the helpers rely on that place. Zeroed
    // entries are therefore erased only after all three have run. With 5 and 3 already in the row,
    // seven digits remain and the draw is from 0 to 6.
    candidateList_.assign(digitList_, digitList_ + 9);
    DeleteFromNineBlock(candidateList_, row, column);
    DeleteFromRowBlock(candidateList_, row);
    DeleteFromColumnBlock(candidateList_, column);
    // Going from the end keeps the entries still to be visited in place when one is erased.
    for (int index = static_cast<int>(candidateList_.size()) - 1; index >= 0; --index)
        if (candidateList_[index] == 0)
            DeleteItem(candidateList_, index);
    if (candidateList_.empty())
        return;
    const int k = random_.Next(0, static_cast<int>(candidateList_.size()) - 1);
    solutionGrid_.cells[row][column] = candidateList_[k];
}

namespace {

void zeroDigit(std::vector<int>& list, int digit)
{
    if (digit >= 1 && digit <= static_cast<int>(list.size()))
        list[digit - 1] = 0;
}

} // namespace

void SodokuHandle::DeleteFromNineBlock(std::vector<int>& list, int row, int column)
{
    if (!inBoard(row) || !inBoard(column))
        return;
    const int top = row - row % 3;
    const int left = column - column % 3;
    for (int r = top; r < top + 3; ++r) {
        for (int c = left; c < left + 3; ++c) {
            if (solutionGrid_.cells[r][c] == 0)
                return;
            zeroDigit(list, solutionGrid_.cells[r][c]);
        }
    }
}

void SodokuHandle::DeleteFromRowBlock(std::vector<int>& list, int row)
{
    if (!inBoard(row))
        return;
    for (int c = 0; c < 9; ++c) {
        if (solutionGrid_.cells[row][c] == 0)
            return;
        zeroDigit(list, solutionGrid_.cells[row][c]);
    }
}

void SodokuHandle::DeleteFromColumnBlock(std::vector<int>& list, int column)
{
    if (!inBoard(column))
        return;
    // While the first row is being filled, the target cell is itself empty and heads its column,
    // so this returns at once without zeroing anything.
    for (int r = 0; r < 9; ++r) {
        if (solutionGrid_.cells[r][column] == 0)
            return;
        zeroDigit(list, solutionGrid_.cells[r][column]);
    }
}

void SodokuHandle::DeleteItem(std::vector<int>& list, int index)
{
    if (index >= 0 && index < static_cast<int>(list.size()))
        list.erase(list.begin() + index);
}

// Expects a complete puzzle grid and a full cell index list. The first loop empties 30 cells
// unscored, then at least one more goes before the score is compared, so a successful attempt has
// 31 or more cells emptied.
int SodokuHandle::handleDifficulty()
{
    removedCount_ = 0;
    for (int i = 0; i < kEasyCarveLimit; ++i)
        if (removeCellFromGridRandom(kEasyCarveLimit) == 0)
            return 0;
    do {
        if (removeCellFromGridRandom(kEasyCarveLimit) == 0)
            return 0;
    } while (evaluateDifficulty(puzzleGrid_) < MODENO_EASY);
    return 1;
}

int SodokuHandle::removeCellFromGridRandom(int limit)
{
    for (;;) {
        const int n = static_cast<int>(cellIndexList_.size());
        // Gives up once even emptying every untried cell could not reach the limit: 12 untried and
        // 17 removed make 29, below 30.
        if (n == 0 || n + removedCount_ < limit)
            return 0;
        const int position = random_.Next(n);
        const int index = cellIndexList_[position];
        // Taken off the list whether or not the cell ends up emptied, so each cell is tried at
        // most once per attempt and the loop ends.
        DeleteItem(cellIndexList_, position);
        if (index < 0 || index >= 81)
            continue;
        const int row = index / 9;
        const int column = index % 9;
        const int value = puzzleGrid_.cells[row][column];
        // Emptied before the check, which would otherwise count the cell's own digit as held and
        // miss it among the candidates.
        puzzleGrid_.cells[row][column] = 0;
        if (checkUnique(row, column, value) <= 1)
            return 1;
    }
}

int SodokuHandle::checkUnique(int row, int column, int value)
{
    if (!inBoard(row) || !inBoard(column))
        return 0;
    // The cell itself holds 0, so 0 is always marked: the count is the
    // number of digits the cell could take.
    const int count = std::popcount(static_cast<unsigned>(UnitDigits(puzzleGrid_).candidates(row, column)));
    // Starting from a valid complete grid, a sole candidate is the digit just taken out. Refilling
    // the emptied cells in reverse order is then forced at each step, so the carved puzzle keeps a
    // single solution.
    if (count <= 1)
        ++removedCount_;
    else
        puzzleGrid_.cells[row][column] = value;
    return count;
}

int SodokuHandle::evaluateDifficulty(SudokuGrid grid)
{
    int emptyInRow[9] = {};
    int emptyInColumn[9] = {};
    int emptyInBox[9] = {};
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            if (grid.cells[r][c] != 0)
                continue;
            ++emptyInRow[r];
            ++emptyInColumn[c];
            ++emptyInBox[boxOf(r, c)];
        }
    }
    int score = 0;
    // Each of a unit's n empty cells contributes n, hence the square. Four empty cells in every
    // row, column and box give 27 * 16 = 432; clustered gaps score higher than the same number
    // spread evenly.
    for (int i = 0; i < 9; ++i)
        score += emptyInRow[i] * emptyInRow[i] + emptyInColumn[i] * emptyInColumn[i] + emptyInBox[i] * emptyInBox[i];
    return score;
}

int SodokuHandle::checkRow(SudokuGrid grid, int row, int value)
{
    // An index off the board is reported like a clash, as in the two checks below.
    if (!inBoard(row))
        return 0;
    for (int c = 0; c < 9; ++c)
        if (grid.cells[row][c] == value)
            return 0;
    return 1;
}

int SodokuHandle::checkColumn(SudokuGrid grid, int column, int value)
{
    if (!inBoard(column))
        return 0;
    for (int r = 0; r < 9; ++r)
        if (grid.cells[r][column] == value)
            return 0;
    return 1;
}

int SodokuHandle::checkCell(SudokuGrid grid, int row, int column, int value)
{
    if (!inBoard(row) || !inBoard(column))
        return 0;
    const int top = row - row % 3;
    const int left = column - column % 3;
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            if (grid.cells[r][c] == value)
                return 0;
    return 1;
}

int SodokuHandle::checkValidation(SudokuGrid grid, int row, int column, int value)
{
    if (checkRow(grid, row, value) == 0 || checkColumn(grid, column, value) == 0
        || checkCell(grid, row, column, value) == 0)
        return 0;
    // The checks have to come first: they reject positions off the board, which keeps this write
    // in range, and after the write they would find value itself.
    grid.cells[row][column] = value;
    if (currentModeNo() != MODENO_EASY)
        return Solve(grid);
    // Any completion is enough; the digit is not compared with the stored solution grid.
    if (!CompletionSearch::ordered(SudoKuFit(grid)))
        return 0;
    ENGINE_LOG_DEBUG("checkValidation: %d at row %d column %d can be completed", value, row, column);
    return 1;
}

std::vector<int> SodokuHandle::GetAvaibleNumbers(int row, int column, const std::int32_t grid[9][9])
{
    std::vector<int> numbers;
    if (!inBoard(row) || !inBoard(column))
        return numbers;
    // The cell's own digit counts as held too, so for a filled cell the result leaves out the
    // digit it has now.
    Mask held = 0;
    for (int k = 0; k < 9; ++k)
        held |= bitOfValue(grid[row][k]) | bitOfValue(grid[k][column]);
    const int top = row - row % 3;
    const int left = column - column % 3;
    for (int r = top; r < top + 3; ++r)
        for (int c = left; c < left + 3; ++c)
            held |= bitOfValue(grid[r][c]);
    for (int digit = 1; digit <= 9; ++digit)
        if ((held & bitOfValue(digit)) == 0)
            numbers.push_back(digit);
    return numbers;
}

SudokuGrid SodokuHandle::fitUnique(SudokuGrid grid)
{
    // Passes in row-major order, starting over from (0, 0) until one fills
    // nothing, make one cyclic scan that stops after a full turn without a
    // fill. A cell whose candidates did not change since it was last visited
    // cannot be filled now, so only the changed ones are visited.
    UnitDigits digits(grid);
    CellSet empty;
    for (int cell = 0; cell < 81; ++cell)
        if (grid.cells[cell / 9][cell % 9] == 0)
            empty.add(cell);
    CellSet changed = empty;
    // Each visit takes a cell out of the set, and cells come back only after a fill, so the scan
    // ends. After cell 80 the search starts at 81, which finds no member there and wraps.
    for (int cell = changed.nextFrom(0); cell >= 0; cell = changed.nextFrom(cell + 1)) {
        changed.remove(cell);
        const int r = cell / 9;
        const int c = cell % 9;
        const Mask candidates = digits.candidates(r, c);
        // Clearing the lowest bit leaves something only when there were two or more candidates. A
        // cell with none is skipped and stays empty, so a contradictory board comes back
        // unfinished.
        if (candidates == 0 || (candidates & (candidates - 1)) != 0)
            continue;
        grid.cells[r][c] = std::countr_zero(static_cast<unsigned>(candidates)) + 1;
        digits.mark(r, c, grid.cells[r][c]);
        empty.remove(cell);
        // Only peers can have lost a candidate through this fill; the mask with empty keeps filled
        // cells from being visited and overwritten.
        for (int w = 0; w < 2; ++w)
            changed.word[w] |= kPeers.of[cell].word[w] & empty.word[w];
    }
    return grid;
}

SudokuGrid SodokuHandle::SudoKuFit(SudokuGrid grid)
{
    // A round that places nothing ends the loop, and any other fills at least one empty cell, so
    // the rounds are bounded by the number of empty cells.
    for (;;) {
        grid = fitUnique(grid);
        // The lists stay as computed here while the boxes are examined.
        const UnitDigits digits(grid);
        Mask lists[81];
        for (int cell = 0; cell < 81; ++cell)
            lists[cell] = grid.cells[cell / 9][cell % 9] == 0 ? digits.candidates(cell / 9, cell % 9) : Mask(0);
        bool placed = false;
        // The call stands left of || so that it runs for every box; the other way round, the first
        // placement would skip the remaining boxes.
        for (int box = 0; box < 9; ++box)
            placed = fillBoxSingles(grid, lists, box) || placed;
        if (!placed)
            return grid;
    }
}

int SodokuHandle::Solve(SudokuGrid grid)
{
    const std::optional<SudokuGrid> completed = CompletionSearch::fewestCandidates(grid);
    // Overwritten even when the search fails, so a caller that still needs the grid left by
    // Generate must copy it before calling this.
    solutionGrid_ = completed ? *completed : grid;
    return completed ? 1 : 0;
}

SudokuGrid SodokuHandle::TestHintValue(SudokuGrid grid)
{
    Solve(grid);
    return solutionGrid_;
}

SudokuGrid SodokuHandle::CompleteGridFromGridByOrder(SudokuGrid grid)
{
    if (currentModeNo() == MODENO_EXPERT)
        return TestHintValue(grid);
    const std::optional<SudokuGrid> completed = CompletionSearch::ordered(SudoKuFit(grid));
    // On failure the board comes back as it was passed in, without the cells that the pre-fill
    // added to its own copy.
    return completed ? *completed : grid;
}
