// Cost of the puzzle engine's calls inside the play scene's handlers:
// Generate(360); checkValidation and the hint search for every empty cell of
// every puzzle of a level file, in the mode that plays it (LEVEL_MEDIUM 600,
// LEVEL_HARD 860, LEVEL_HARDEST 1000), and of 1,000 generated puzzles in the
// easy mode, with every digit that passes the row, column and box test (the
// hint on the board with that digit in place); Solve on the hardest boards of
// the test corpus. Median, 99th percentile and maximum are over single calls;
// each call is timed three times and its fastest run counts, so that a
// preemption on a shared machine does not pose as the maximum.
//
// Level puzzles come from assets/levels/LEVEL_*.txt; while those files do not
// exist, the rated sets se_medium, se_hard1 and se_diabolical of
// tests/data/puzzles stand in (the label says which it used).

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Samples.h"
#include "persistence/GameStates.h"
#include "puzzle/Random.h"
#include "puzzle/SodokuHandle.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRepository = fs::path(__FILE__).parent_path().parent_path();

std::vector<SudokuGrid> loadBoards(const fs::path& path)
{
    std::vector<SudokuGrid> boards;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 81)
            continue;
        SudokuGrid grid;
        for (int i = 0; i < 81; ++i)
            grid.cells[i / 9][i % 9] = line[i] >= '1' && line[i] <= '9' ? line[i] - '0' : 0;
        boards.push_back(grid);
    }
    return boards;
}

struct LevelFile {
    int mode;
    const char* name;
    const char* standIn;
};

const LevelFile kLevelFiles[] = {{MODENO_MEDIUM, "LEVEL_MEDIUM.txt", "se_medium_500.txt"},
    {MODENO_HARD, "LEVEL_HARD.txt", "se_hard1_500.txt"}, {MODENO_EXPERT, "LEVEL_HARDEST.txt", "se_diabolical_500.txt"}};

// The boards of the mode's level file, and the name of the file they came from.
std::pair<std::vector<SudokuGrid>, std::string> levelBoards(int mode)
{
    const fs::path levels = kRepository / "assets" / "levels";
    const fs::path shared = kRepository / "tests" / "data" / "puzzles";
    for (const LevelFile& file : kLevelFiles) {
        if (file.mode != mode)
            continue;
        const bool present = fs::exists(levels / file.name);
        return {loadBoards(present ? levels / file.name : shared / file.standIn), present ? file.name : file.standIn};
    }
    return {};
}

const std::vector<SudokuGrid>& generatedBoards()
{
    static const std::vector<SudokuGrid> boards = [] {
        Random::seed(20240601);
        SodokuHandle handle;
        std::vector<SudokuGrid> all;
        for (int i = 0; i < 1000; ++i)
            all.push_back(handle.Generate(MODENO_EASY));
        return all;
    }();
    return boards;
}

// The fastest of three runs of call, in microseconds.
template <class Call> void timeFastestOfThree(benchsupport::Samples& samples, Call&& call)
{
    double fastest = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = benchsupport::Clock::now();
        call();
        const double micro = std::chrono::duration<double, std::micro>(benchsupport::Clock::now() - start).count();
        fastest = run == 0 ? micro : std::min(fastest, micro);
    }
    samples.add(fastest);
}

bool admissible(const SudokuGrid& grid, int row, int column, int digit)
{
    for (int k = 0; k < 9; ++k)
        if (grid.cells[row][k] == digit || grid.cells[k][column] == digit
            || grid.cells[row / 3 * 3 + k / 3][column / 3 * 3 + k % 3] == digit)
            return false;
    return true;
}

// Each run of Generate draws new numbers, so the same puzzle is timed three
// times by reseeding before each run.
void BM_Generate(benchmark::State& state)
{
    SodokuHandle handle;
    benchsupport::Samples samples("us");
    for (auto _ : state) {
        for (long seed = 1; seed <= 5000; ++seed) {
            timeFastestOfThree(samples, [&] {
                Random::seed(seed);
                benchmark::DoNotOptimize(handle.Generate(MODENO_EASY));
            });
        }
    }
    samples.report(state);
}

// Argument: the mode number; the easy mode plays generated puzzles, the
// others their level file.
void BM_CheckAndHint(benchmark::State& state, bool hint)
{
    const int mode = static_cast<int>(state.range(0));
    std::vector<SudokuGrid> boards;
    if (mode == MODENO_EASY) {
        boards = generatedBoards();
        state.SetLabel("1000 generated");
    } else {
        std::string source;
        std::tie(boards, source) = levelBoards(mode);
        state.SetLabel(source);
    }
    SodokuHandle handle;
    handle.setModeSource([mode] { return mode; });
    benchsupport::Samples samples("us");
    for (auto _ : state) {
        for (const SudokuGrid& board : boards) {
            for (int cell = 0; cell < 81; ++cell) {
                const int r = cell / 9;
                const int c = cell % 9;
                if (board.cells[r][c] != 0)
                    continue;
                for (int digit = 1; digit <= 9; ++digit) {
                    if (!admissible(board, r, c, digit))
                        continue;
                    if (!hint) {
                        timeFastestOfThree(
                            samples, [&] { benchmark::DoNotOptimize(handle.checkValidation(board, r, c, digit)); });
                        continue;
                    }
                    SudokuGrid placed = board;
                    placed.cells[r][c] = digit;
                    timeFastestOfThree(
                        samples, [&] { benchmark::DoNotOptimize(handle.CompleteGridFromGridByOrder(placed)); });
                }
            }
        }
    }
    samples.report(state);
}

void BM_CheckValidation(benchmark::State& state) { BM_CheckAndHint(state, false); }
void BM_CompleteGridFromGridByOrder(benchmark::State& state) { BM_CheckAndHint(state, true); }

void BM_SolveHardest(benchmark::State& state)
{
    const fs::path shared = kRepository / "tests" / "data" / "puzzles";
    std::vector<SudokuGrid> boards;
    for (const char* name : {"forum_hardest_1106.txt", "top95.txt", "hardest11.txt", "clue17_5000.txt"}) {
        const std::vector<SudokuGrid> file = loadBoards(shared / name);
        boards.insert(boards.end(), file.begin(), file.end());
    }
    SodokuHandle handle;
    benchsupport::Samples samples("us");
    for (auto _ : state)
        for (const SudokuGrid& board : boards)
            timeFastestOfThree(samples, [&] { benchmark::DoNotOptimize(handle.Solve(board)); });
    samples.report(state);
}

void gameModes(benchmark::internal::Benchmark* benchmark)
{
    for (const int mode : {MODENO_EASY, MODENO_MEDIUM, MODENO_HARD, MODENO_EXPERT})
        benchmark->Arg(mode);
}

} // namespace

BENCHMARK(BM_Generate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckValidation)->Apply(gameModes)->ArgName("mode")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteGridFromGridByOrder)
    ->Apply(gameModes)
    ->ArgName("mode")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveHardest)->Iterations(1)->Unit(benchmark::kMillisecond);
