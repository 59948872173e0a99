/*
 * Tests the two searches of Sudoku, one in digit order and one drawing at random, on fixed boards
 * and against the naive searches. orderedGrid and shuffledGrid reduce a search to an optional grid
 * that can be compared directly with the reference. The random search shares its generator state
 * with lrand48, so a test seeds before each run and reads the next lrand48 value to see whether
 * the same draws were made. Larger board sets come from the corpus and from solutions blanked
 * under a fixed seed.
 */
#include "puzzle/Sudoku.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <vector>

#include "NaiveReference.h"
#include "PuzzleCorpus.h"

namespace {

// Every cell filled; the board's digits kept; no filled-in digit equal to
// another digit of its row, column or box.
bool isCompletionOf(const SudokuGrid& found, const SudokuGrid& board)
{
    for (int cell = 0; cell < 81; ++cell) {
        const int r = cell / 9;
        const int c = cell % 9;
        // Givens are only compared with the board and not tested against each other, so a board
        // whose givens clash can still have a completion.
        if (board.cells[r][c] != 0) {
            if (found.cells[r][c] != board.cells[r][c])
                return false;
            continue;
        }
        // The cell is emptied first; otherwise its own digit would count as taken and would not be
        // admissible.
        SudokuGrid without = found;
        without.cells[r][c] = 0;
        const std::vector<int> digits = corpus::admissible(without, r, c);
        if (std::count(digits.begin(), digits.end(), found.cells[r][c]) == 0)
            return false;
    }
    return true;
}

// Row 0 reads 534678912 and column 0 reads 561847923; the tests below depend on these digits when
// they blank or overwrite cells.
const SudokuGrid kSolved
    = corpus::parse("534678912672195348198342567859761423426853791713924856961537284287419635345286179");

// Gives the first completion in digit order, or nothing when the search fails. A node that comes
// back must also report itself complete.
std::optional<SudokuGrid> orderedGrid(const SudokuGrid& grid)
{
    const std::optional<Sudoku> done = Sudoku(grid, Random()).CalulateSudoKuByOrder();
    if (!done)
        return std::nullopt;
    EXPECT_TRUE(done->GetIsCompleted());
    return done->getGrid();
}

// The same for the random search. It takes draws from the shared generator, so a caller that needs
// a repeatable grid has to seed first.
std::optional<SudokuGrid> shuffledGrid(const SudokuGrid& grid)
{
    const std::optional<Sudoku> done = Sudoku(grid, Random()).CalulateSudoKu();
    if (!done)
        return std::nullopt;
    EXPECT_TRUE(done->GetIsCompleted());
    return done->getGrid();
}

TEST(SudokuTest, NodeFindsTheFirstEmptyCellInRowMajorOrder)
{
    SudokuGrid grid = kSolved;
    const Sudoku full(grid, Random());
    EXPECT_TRUE(full.GetIsCompleted());
    // With no empty cell to point at, row and column both read 9, one past the last index.
    EXPECT_EQ(full.getRow(), 9);
    EXPECT_EQ(full.getColumn(), 9);
    // Of the two blanks, (4, 7) comes first because the row decides before the column.
    grid.cells[4][7] = 0;
    grid.cells[6][1] = 0;
    const Sudoku node(grid, Random());
    EXPECT_FALSE(node.GetIsCompleted());
    EXPECT_EQ(node.getRow(), 4);
    EXPECT_EQ(node.getColumn(), 7);
}

TEST(SudokuTest, CandidatesAndDeleteItem)
{
    SudokuGrid grid = kSolved;
    for (int c = 0; c < 9; ++c)
        grid.cells[0][c] = 0;
    // Emptying (1, 0) frees its 6. Column 0 still holds 1, 8, 4, 7, 9, 2 and 3, which leaves 5 and
    // 6.
    grid.cells[1][0] = 0;
    // The 42 must be gone afterwards: the call replaces what the list held instead of appending to
    // it.
    std::vector<int> list = {42};
    Sudoku(grid, Random()).GetAvaibleNumbers(list);
    // Cell (0, 0) sees column 0 below it and the rest of its box.
    EXPECT_EQ(list, (std::vector<int>{5, 6}));

    // Both 2s have to go with one call, and a value that is not in the list changes nothing.
    std::vector<int> items = {1, 2, 3, 2, 4};
    Sudoku::DeleteItem(items, 2);
    EXPECT_EQ(items, (std::vector<int>{1, 3, 4}));
    Sudoku::DeleteItem(items, 7);
    EXPECT_EQ(items, (std::vector<int>{1, 3, 4}));
}

TEST(SudokuTest, CompleteGridIsReturnedUnchangedEvenWithClashes)
{
    SudokuGrid clashing = kSolved;
    // Row 0 now starts with two 3s. No cell is empty, so neither search has a digit to test and
    // the clash must not turn the result into a failure.
    clashing.cells[0][0] = clashing.cells[0][1];
    for (const SudokuGrid& grid : {kSolved, clashing}) {
        EXPECT_EQ(orderedGrid(grid), grid);
        EXPECT_EQ(shuffledGrid(grid), grid);
    }
}

TEST(SudokuTest, FirstEmptyCellWithoutCandidateGivesNothingAndNoDraw)
{
    SudokuGrid grid = kSolved;
    grid.cells[0][0] = 0;
    grid.cells[8][8] = 0;
    // The 3 overwritten here is still seen through column 0, so it does not become free for (0,
    // 0).
    grid.cells[0][1] = 5; // (0, 0) now sees every digit
    // Seeding twice with the same value makes the final draw equal to the first one only if
    // neither search took a draw in between.
    Random::seed(31);
    const long first = lrand48();
    Random::seed(31);
    EXPECT_FALSE(orderedGrid(grid));
    EXPECT_FALSE(shuffledGrid(grid));
    EXPECT_EQ(lrand48(), first);
}

TEST(SudokuTest, SingleCandidateIsFilledByBothSearches)
{
    SudokuGrid grid = kSolved;
    ASSERT_EQ(grid.cells[0][4], 7);
    grid.cells[0][4] = 0;
    EXPECT_EQ(orderedGrid(grid), kSolved);
    EXPECT_EQ(shuffledGrid(grid), kSolved);
}

TEST(SudokuTest, OrderedSearchTakesSmallestDigitsFirst)
{
    // An empty board: the first completion is the row-major smallest one.
    const std::optional<SudokuGrid> empty = orderedGrid(SudokuGrid{});
    ASSERT_TRUE(empty);
    EXPECT_EQ(
        corpus::text(*empty), "123456789456789123789123456214365897365897214897214365531642978642978531978531642");
}

// The ordered search against the naive node-by-node search, on boards with
// one, several and no completions and on boards with clashing givens. The
// naive search gives up past its node budget on a few hard boards (counted).
TEST(SudokuTest, OrderedSearchMatchesTheNaiveSearch)
{
    std::mt19937 random(2024);
    std::vector<SudokuGrid> boards;
    for (const char* name : {"test_puzzles.txt", "hardest11.txt"})
        for (const SudokuGrid& board : corpus::load(name))
            boards.push_back(board);
    for (const SudokuGrid& board : corpus::load("top95.txt", 100, 3))
        boards.push_back(board);
    for (const char* name : {"se_easy_500.txt", "se_medium_500.txt", "se_hard1_500.txt", "se_diabolical_500.txt"})
        for (const SudokuGrid& board : corpus::load(name, 50, 10))
            boards.push_back(board);
    for (const SudokuGrid& board : corpus::load("multi_solution_1000.txt", 100, 10))
        boards.push_back(board);
    const std::vector<SudokuGrid> solutions = corpus::load("se_hard1_500.solutions.txt", 50, 10);
    // Each solution adds twelve boards: for each of the four blank counts the partial board, a
    // copy with a wrong digit and a copy with a clash. The altered copies can lose their
    // completions.
    for (const SudokuGrid& solution : solutions) {
        for (const int blanks : {30, 45, 55, 62}) {
            const SudokuGrid partial = corpus::blanked(solution, blanks, random);
            boards.push_back(partial);
            boards.push_back(corpus::withWrongDigit(partial, solution, random));
            boards.push_back(corpus::withClash(partial, random));
        }
    }

    // Marks where the clue17_5000.txt boards begin; from this index on the naive search gets a
    // budget of 600'000 instead of 120'000.
    const std::size_t quick17 = boards.size();
    for (const SudokuGrid& board : corpus::loadLines("clue17_5000.txt", corpus::kQuickClue17Lines))
        boards.push_back(board);

    int compared = 0;
    int outOfBudget = 0;
    int withoutCompletion = 0;
    for (std::size_t i = 0; i < boards.size(); ++i) {
        const SudokuGrid& board = boards[i];
        naive::Budget budget{0, i < quick17 ? 120'000 : 600'000};
        std::optional<SudokuGrid> expected;
        // A spent budget is thrown and must not be taken for an empty result, which says that the
        // naive search finished and found no completion.
        try {
            expected = naive::ordered(board, budget);
        } catch (const naive::BudgetExceeded&) {
            // Still a completion: every empty cell filled without a clash.
            ++outOfBudget;
            if (const std::optional<SudokuGrid> found = orderedGrid(board)) {
                EXPECT_TRUE(isCompletionOf(*found, board)) << corpus::text(board);
            }
            continue;
        }
        ++compared;
        withoutCompletion += !expected;
        ASSERT_EQ(orderedGrid(board), expected) << corpus::text(board);
    }
    std::printf("[ordered] %d boards compared, %d without completion, %d past the naive budget\n", compared,
        withoutCompletion, outOfBudget);
    // These floors keep the test meaningful: without them, changed lists or a smaller budget could
    // leave almost nothing compared and still pass.
    EXPECT_GT(withoutCompletion, 50);
    EXPECT_GT(compared, 700);
}

// The shuffled search makes exactly the naive search's draws: same grid, and
// the generator left at the same place.
TEST(SudokuTest, ShuffledSearchDrawsExactlyAsTheNaiveSearch)
{
    std::mt19937 random(77);
    const std::vector<SudokuGrid> solutions = corpus::load("se_medium_500.solutions.txt", 40, 12);
    std::vector<SudokuGrid> boards = {SudokuGrid{}};
    for (const SudokuGrid& solution : solutions)
        for (const int blanks : {40, 60, 70})
            boards.push_back(corpus::blanked(solution, blanks, random));
    for (const SudokuGrid& board : corpus::load("test_puzzles.txt"))
        if (corpus::emptyCount(board) < 50)
            boards.push_back(board);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // A seed per board, starting at 1000 for the empty one, lets a single failing board be
        // replayed from its index.
        const long seed = 1000 + static_cast<long>(i);
        Random::seed(seed);
        naive::Budget budget{0, 500'000};
        std::optional<SudokuGrid> expected;
        try {
            expected = naive::shuffled(boards[i], budget);
        } catch (const naive::BudgetExceeded&) {
            // The abandoned search has used up some draws, but the next board seeds again, so
            // nothing carries over.
            continue;
        }
        // The value after the reference's last draw is kept before the generator is set back. One
        // draw more or less in the tested search would shift the value read after it, even if the
        // grids agreed.
        const long expectedNext = lrand48();
        Random::seed(seed);
        ASSERT_EQ(shuffledGrid(boards[i]), expected) << corpus::text(boards[i]);
        ASSERT_EQ(lrand48(), expectedNext) << corpus::text(boards[i]);
    }
}

} // namespace
