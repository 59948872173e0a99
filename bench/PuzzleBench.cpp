// Cost of the puzzle engine's calls inside the play scene's handlers:
// Generate(360); checkValidation and the hint search for every empty cell of
// every level puzzle and of 1,000 generated puzzles, with every digit that
// passes the row, column and box test (the hint on the board with that digit
// in place), in each mode; Solve on the hardest boards of the test corpus.
// Median, 99th percentile and maximum are over single calls (steady_clock);
// each call is timed three times and its fastest run counts, so that a
// preemption on a shared machine does not pose as the maximum.
//
// Level puzzles come from assets/levels/LEVEL_*.txt; while those files do not
// exist, the rated sets se_medium, se_hard1 and se_diabolical of the shared
// puzzle folder stand in (the run says which it used).

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

const std::vector<SudokuGrid>& levelBoards()
{
    static const std::vector<SudokuGrid> boards = [] {
        std::vector<SudokuGrid> all;
        const fs::path levels = kRepository / "assets" / "levels";
        const fs::path shared = kRepository.parent_path() / "shared" / "puzzles";
        const char* names[][2] = { { "LEVEL_MEDIUM.txt", "se_medium_500.txt" }, { "LEVEL_HARD.txt", "se_hard1_500.txt" },
            { "LEVEL_HARDEST.txt", "se_diabolical_500.txt" } };
        for (const auto& [level, standIn] : names) {
            const bool present = fs::exists(levels / level);
            const std::vector<SudokuGrid> file = loadBoards(present ? levels / level : shared / standIn);
            std::printf("level boards: %zu from %s\n", file.size(), present ? level : standIn);
            all.insert(all.end(), file.begin(), file.end());
        }
        return all;
    }();
    return boards;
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

struct Timings {
    std::vector<double> micros;

    template <class Call>
    void time(Call&& call)
    {
        double fastest = 0;
        for (int run = 0; run < 3; ++run) {
            const auto start = std::chrono::steady_clock::now();
            call();
            const double micro
                = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            fastest = run == 0 ? micro : std::min(fastest, micro);
        }
        micros.push_back(fastest);
    }

    void report(benchmark::State& state)
    {
        std::sort(micros.begin(), micros.end());
        const auto at = [this](double fraction) {
            return micros[std::min(micros.size() - 1, static_cast<std::size_t>(fraction * micros.size()))];
        };
        state.counters["calls"] = static_cast<double>(micros.size());
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = micros.back();
    }
};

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
    Timings timings;
    for (auto _ : state) {
        for (long seed = 1; seed <= 5000; ++seed) {
            timings.time([&] {
                Random::seed(seed);
                benchmark::DoNotOptimize(handle.Generate(MODENO_EASY));
            });
        }
    }
    timings.report(state);
}

// Arguments: mode number, 0 for the level puzzles or 1 for generated ones.
void BM_CheckAndHint(benchmark::State& state, bool hint)
{
    const int mode = static_cast<int>(state.range(0));
    const std::vector<SudokuGrid>& boards = state.range(1) == 0 ? levelBoards() : generatedBoards();
    SodokuHandle handle;
    handle.setModeSource([mode] { return mode; });
    Timings timings;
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
                        timings.time([&] { benchmark::DoNotOptimize(handle.checkValidation(board, r, c, digit)); });
                        continue;
                    }
                    SudokuGrid placed = board;
                    placed.cells[r][c] = digit;
                    timings.time([&] { benchmark::DoNotOptimize(handle.CompleteGridFromGridByOrder(placed)); });
                }
            }
        }
    }
    timings.report(state);
}

void BM_CheckValidation(benchmark::State& state) { BM_CheckAndHint(state, false); }
void BM_CompleteGridFromGridByOrder(benchmark::State& state) { BM_CheckAndHint(state, true); }

void BM_SolveHardest(benchmark::State& state)
{
    const fs::path shared = kRepository.parent_path() / "shared" / "puzzles";
    std::vector<SudokuGrid> boards;
    for (const char* name : { "forum_hardest_1106.txt", "top95.txt", "hardest11.txt", "clue17_5000.txt" }) {
        const std::vector<SudokuGrid> file = loadBoards(shared / name);
        boards.insert(boards.end(), file.begin(), file.end());
    }
    SodokuHandle handle;
    Timings timings;
    for (auto _ : state)
        for (const SudokuGrid& board : boards)
            timings.time([&] { benchmark::DoNotOptimize(handle.Solve(board)); });
    timings.report(state);
}

void modesAndSets(benchmark::internal::Benchmark* benchmark)
{
    for (const int set : { 0, 1 })
        for (const int mode : { MODENO_EASY, MODENO_MEDIUM, MODENO_HARD, MODENO_EXPERT })
            benchmark->Args({ mode, set });
}

} // namespace

BENCHMARK(BM_Generate)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckValidation)->Apply(modesAndSets)->ArgNames({ "mode", "generated" })->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompleteGridFromGridByOrder)
    ->Apply(modesAndSets)
    ->ArgNames({ "mode", "generated" })
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveHardest)->Iterations(1)->Unit(benchmark::kMillisecond);
