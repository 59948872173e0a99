// Cost of the technique grader per puzzle on the held-out Sudoku Explainer
// sample (tests/data/se_rated_holdout.txt), from 2.5 to 9.3: median, 99th
// percentile and maximum over single grades. Targets: median < 5 ms,
// p99 < 200 ms. scripts/grade-report prints the same times with the
// agreement figures.

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Samples.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TechniqueGrader.h"

namespace fs = std::filesystem;

namespace {

std::vector<SudokuGrid> ratedSample()
{
    const fs::path path = fs::path(__FILE__).parent_path().parent_path() / "tests/data/se_rated_holdout.txt";
    std::vector<SudokuGrid> boards;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (const std::optional<SudokuGrid> grid = PuzzleText::parse(line.substr(0, 81)))
            boards.push_back(*grid);
    }
    return boards;
}

void BM_GradeRatedSample(benchmark::State& state)
{
    const std::vector<SudokuGrid> boards = ratedSample();
    if (boards.empty()) {
        state.SkipWithError("tests/data/se_rated_holdout.txt is missing");
        return;
    }
    benchsupport::Samples samples("ms");
    for (auto _ : state) {
        for (const SudokuGrid& board : boards) {
            const auto start = benchsupport::Clock::now();
            benchmark::DoNotOptimize(TechniqueGrader::grade(board));
            samples.addSince(start);
        }
    }
    samples.report(state);
}

} // namespace

BENCHMARK(BM_GradeRatedSample)->Iterations(1)->Unit(benchmark::kMillisecond);
