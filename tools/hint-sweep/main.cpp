// hint-sweep: the magnifier's explanation of every empty cell of every board
// a player can meet, each checked against the solution and the board.
//
//   hint-sweep [--every K] [--jobs J] [--filled FILE]... [FILE]...
//
// A FILE holds puzzles, 81 characters a line. For every K-th puzzle (K = 1:
// all of them) it explains every empty cell of every K-th board along the
// grader's solving path (not for a --filled file), and of the puzzle filled
// at random (a fixed seed) to a fifth, two fifths, three and four fifths of
// its empty cells. Each
// explanation must place only the solution's digits, strike only digits the
// solution does not hold there, show on each step's board the pattern it
// names (a forcing chain: the asked digit alone, through empty cells), and
// end with the asked digit placed or say the cell is not ready.
// Prints the counts, the share of each length on solving-path boards and
// the time per explanation, with the slowest board and cell; exit status 1
// on any false claim, 2 bad usage.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ToolSupport.h"
#include "puzzle/BoardUnits.h"
#include "puzzle/CandidateGrid.h"
#include "puzzle/CompletionSearch.h"
#include "puzzle/HintExplainer.h"
#include "puzzle/HintText.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/StepProof.h"
#include "puzzle/TechniqueGrader.h"

namespace {

constexpr const char* kUsage = "usage: hint-sweep [--every K] [--jobs J] [--filled FILE]... [FILE]...";
constexpr int kFalseClaimsShown = 20;
constexpr std::size_t kPuzzlesPerReport = 150;

struct Options {
    long every = 1;
    int jobs = 1;
    std::vector<std::string> files;
    std::vector<std::string> filledOnly;
};

std::optional<std::string> parse(int argc, char** argv, Options& options)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--every" || args[i] == "--jobs") && i + 1 < args.size()) {
            const auto number = toolsupport::numberOf<long>(args[i + 1]);
            if (!number || *number < 1 || *number > 100000)
                return args[i] + " takes a number from 1 to 100000";
            if (args[i] == "--every")
                options.every = *number;
            else
                options.jobs = static_cast<int>(std::min(*number, 64L));
            ++i;
        } else if (args[i] == "--filled" && i + 1 < args.size()) {
            options.filledOnly.push_back(args[++i]);
        } else if (args[i].starts_with("--")) {
            return "unknown option " + args[i];
        } else {
            options.files.push_back(args[i]);
        }
    }
    if (options.files.empty() && options.filledOnly.empty())
        return std::string("no puzzle file");
    return std::nullopt;
}

struct Board {
    SudokuGrid grid;
    bool onPath;
};

struct Tally {
    std::map<std::string, long> outcomes; // on solving-path boards
    std::map<std::string, long> filled; // on boards filled at random
    std::vector<double> milliseconds;
    std::vector<std::string> falseClaims;
    long explanations = 0;
    double slowest = 0;
    std::string slowestPlace;

    void merge(const Tally& other)
    {
        for (const auto& [key, count] : other.outcomes)
            outcomes[key] += count;
        for (const auto& [key, count] : other.filled)
            filled[key] += count;
        milliseconds.insert(milliseconds.end(), other.milliseconds.begin(), other.milliseconds.end());
        falseClaims.insert(falseClaims.end(), other.falseClaims.begin(), other.falseClaims.end());
        explanations += other.explanations;
        if (other.slowest > slowest) {
            slowest = other.slowest;
            slowestPlace = other.slowestPlace;
        }
    }
};

bool isOneOf(std::string_view technique, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), technique) != names.end();
}

// The two strong links of a skyscraper, kite or turbot among its lit cells,
// of the kinds its name says.
bool turbotNameHolds(const CandidateGrid& grid, const HintExplanation::Step& step)
{
    if (step.proofCells.size() != 4 || step.step.eliminations.empty())
        return false;
    const int digit = step.step.eliminations.front().digit;
    const auto linkUnits = [&](int a, int b) {
        std::vector<int> units;
        for (const int unit : BoardUnits::unitsOf(a)) {
            if (BoardUnits::indexIn(unit, b) >= 0 && std::popcount(grid.positions(unit, digit)) == 2)
                units.push_back(unit);
        }
        return units;
    };
    const std::string_view name = step.step.technique;
    for (const int p : linkUnits(step.proofCells[0], step.proofCells[1])) {
        for (const int q : linkUnits(step.proofCells[2], step.proofCells[3])) {
            const bool box = BoardUnits::isBox(p) || BoardUnits::isBox(q);
            const bool parallel = (p < 9) == (q < 9);
            const char* named = box ? "turbot-fish" : parallel ? "skyscraper" : "two-string-kite";
            if (name == named)
                return true;
        }
    }
    return false;
}

bool isTraced(std::string_view technique)
{
    return isOneOf(technique,
        {"full-house", "hidden-single", "naked-single", "pointing", "claiming", "naked-pair", "naked-triple",
            "naked-quad", "hidden-pair", "hidden-triple", "hidden-quad", "x-wing", "swordfish", "jellyfish",
            "skyscraper", "two-string-kite", "turbot-fish", "xy-wing", "xyz-wing"});
}

// A forcing chain that places the asked digit concludes that alone, and its
// lit cells are empty cells of its board.
bool chainClaimHolds(const CandidateGrid& grid, int cell, int digit, const HintExplanation::Step& step)
{
    const auto empty = [&](int lit) { return lit >= 0 && lit < 81 && lit != cell && grid.value(lit) == 0; };
    return step.step.placements == std::vector<TechniqueStep::Mark>{{cell, digit}} && step.step.eliminations.empty()
        && !step.proofCells.empty() && std::all_of(step.proofCells.begin(), step.proofCells.end(), empty)
        && step.changedCells == std::vector<int>{cell};
}

// What is wrong with the explanation, or "" when every claim holds.
std::string falseClaimIn(const SudokuGrid& board, const SudokuGrid& solution, int cell, const HintExplanation& found)
{
    using Kind = HintExplanation::Kind;
    CandidateGrid grid(board);
    for (const HintExplanation::Step& step : found.steps) {
        const std::string_view technique = step.step.technique;
        if (technique.empty())
            continue;
        for (const TechniqueStep::Mark& mark : step.step.placements) {
            if (solution.cells[mark.cell / 9][mark.cell % 9] != mark.digit)
                return std::string(technique) + " places a digit the solution does not hold";
        }
        for (const TechniqueStep::Mark& mark : step.step.eliminations) {
            if (solution.cells[mark.cell / 9][mark.cell % 9] == mark.digit)
                return std::string(technique) + " strikes the solution's digit";
        }
        if (isTraced(technique) && !StepProof::find(grid, step.step))
            return std::string(technique) + " does not show on its board";
        if (isOneOf(technique, {"skyscraper", "two-string-kite", "turbot-fish"}) && !turbotNameHolds(grid, step))
            return std::string(technique) + " is not what its lit cells show";
        if (found.kind == Kind::Places && technique.find("forcing-chain") != std::string_view::npos
            && !chainClaimHolds(grid, cell, solution.cells[cell / 9][cell % 9], step))
            return std::string(technique) + " does not conclude the asked digit through cells of the board";
        grid.apply(step.step);
    }
    const bool ends = found.kind == Kind::Places || found.kind == Kind::Leaves || found.kind == Kind::Leads;
    if (ends && grid.value(cell) != solution.cells[cell / 9][cell % 9])
        return "the steps do not end with the cell's digit";
    return "";
}

// How many steps the digit follows after.
std::string outcomeOf(const HintExplanation& found)
{
    switch (found.kind) {
    case HintExplanation::Kind::Places:
        return std::string_view(found.steps.front().step.technique).find("forcing-chain") != std::string_view::npos
            ? "at once (forcing chain)"
            : "at once (single)";
    case HintExplanation::Kind::Leaves:
        return "after 1 step";
    case HintExplanation::Kind::Leads:
        return "after " + std::to_string(found.steps.size() - 1) + (found.steps.size() == 2 ? " step" : " steps");
    case HintExplanation::Kind::NotReady:
        return "not ready";
    case HintExplanation::Kind::NoStep:
        return "no step";
    }
    return "";
}

struct Puzzle {
    std::string where;
    SudokuGrid grid;
    bool withPath;
};

std::vector<Board> boardsOf(const Puzzle& source, const SudokuGrid& solution, long every, unsigned seed)
{
    const SudokuGrid& puzzle = source.grid;
    std::vector<Board> boards;
    std::vector<TechniqueStep> path;
    if (source.withPath)
        TechniqueGrader::grade(puzzle, path);
    CandidateGrid grid(puzzle);
    long index = 0;
    if (source.withPath && index++ % every == 0)
        boards.push_back({puzzle, true});
    for (const TechniqueStep& step : path) {
        grid.apply(step);
        if (!step.placements.empty() && !grid.isSolved() && index++ % every == 0)
            boards.push_back({grid.toGrid(), true});
    }
    std::vector<int> empties;
    for (int cell = 0; cell < 81; ++cell) {
        if (puzzle.cells[cell / 9][cell % 9] == 0)
            empties.push_back(cell);
    }
    std::mt19937 random(seed);
    std::shuffle(empties.begin(), empties.end(), random);
    for (const int fifths : {1, 2, 3, 4}) {
        SudokuGrid filled = puzzle;
        for (std::size_t k = 0; k < empties.size() * static_cast<std::size_t>(fifths) / 5; ++k)
            filled.cells[empties[k] / 9][empties[k] % 9] = solution.cells[empties[k] / 9][empties[k] % 9];
        boards.push_back({filled, false});
    }
    return boards;
}

void sweepPuzzle(const Puzzle& puzzle, long every, unsigned seed, Tally& tally)
{
    const std::string& where = puzzle.where;
    const std::optional<SudokuGrid> solution = CompletionSearch::ordered(puzzle.grid);
    if (!solution) {
        tally.falseClaims.push_back(where + ": no solution");
        return;
    }
    for (const Board& board : boardsOf(puzzle, *solution, every, seed)) {
        for (int cell = 0; cell < 81; ++cell) {
            if (board.grid.cells[cell / 9][cell % 9] != 0)
                continue;
            const auto started = std::chrono::steady_clock::now();
            const std::optional<HintExplanation> found
                = HintExplainer::explain(board.grid, cell, solution->cells[cell / 9][cell % 9]);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
            tally.milliseconds.push_back(took.count());
            ++tally.explanations;
            const std::string place = where + " " + PuzzleText::format(board.grid) + " r" + std::to_string(cell / 9 + 1)
                + "c" + std::to_string(cell % 9 + 1);
            if (took.count() > tally.slowest) {
                tally.slowest = took.count();
                tally.slowestPlace = place;
            }
            if (!found) {
                tally.falseClaims.push_back(place + ": no explanation");
                continue;
            }
            if (const std::string problem = falseClaimIn(board.grid, *solution, cell, *found); !problem.empty())
                tally.falseClaims.push_back(place + ": " + problem);
            ++(board.onPath ? tally.outcomes : tally.filled)[outcomeOf(*found)];
        }
    }
}

void readPuzzles(const std::string& file, long every, bool withPath, std::vector<Puzzle>& puzzles)
{
    std::ifstream in(file);
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        const std::optional<SudokuGrid> grid = PuzzleText::parse(line.substr(0, 81), true);
        if (grid && (number - 1) % every == 0)
            puzzles.push_back({file + ":" + std::to_string(number), *grid, withPath});
    }
}

void printShares(const char* title, const std::map<std::string, long>& counts)
{
    long total = 0;
    for (const auto& [key, count] : counts)
        total += count;
    std::printf("%s: %ld explanations\n", title, total);
    for (const auto& [key, count] : counts)
        std::printf("  %-24s %8ld  %5.1f%%\n", key.c_str(), count, total == 0 ? 0.0 : 100.0 * count / total);
}

// Files take turns, puzzle by puzzle, so that what is done at any moment
// samples every file alike.
std::vector<Puzzle> interleaved(std::vector<std::vector<Puzzle>> files)
{
    std::vector<Puzzle> puzzles;
    for (std::size_t k = 0;; ++k) {
        bool any = false;
        for (std::vector<Puzzle>& file : files) {
            if (k < file.size()) {
                puzzles.push_back(std::move(file[k]));
                any = true;
            }
        }
        if (!any)
            return puzzles;
    }
}

int report(const Tally& tally, std::size_t done, std::size_t puzzles)
{
    std::vector<double> times = tally.milliseconds;
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times.empty()
            ? 0.0
            : times[std::min(times.size() - 1, static_cast<std::size_t>(share * double(times.size())))];
    };
    std::printf("%zu of %zu puzzles, %ld explanations, %zu false claims\n", done, puzzles, tally.explanations,
        tally.falseClaims.size());
    printShares("solving-path boards", tally.outcomes);
    printShares("boards filled at random", tally.filled);
    std::printf("time per explanation: median %.3f ms, p99 %.3f ms, max %.3f ms\n", at(0.5), at(0.99), at(1.0));
    if (!tally.slowestPlace.empty())
        std::printf("slowest: %s\n", tally.slowestPlace.c_str());
    for (std::size_t i = 0; i < tally.falseClaims.size() && i < kFalseClaimsShown; ++i)
        std::printf("false claim: %s\n", tally.falseClaims[i].c_str());
    std::fflush(stdout);
    return tally.falseClaims.empty() ? 0 : 1;
}

int run(const Options& options)
{
    std::vector<std::vector<Puzzle>> files;
    for (const std::string& file : options.files)
        readPuzzles(file, options.every, true, files.emplace_back());
    for (const std::string& file : options.filledOnly)
        readPuzzles(file, options.every, false, files.emplace_back());
    const std::vector<Puzzle> puzzles = interleaved(std::move(files));
    std::atomic<std::size_t> next{0};
    std::mutex merging;
    Tally total;
    std::size_t done = 0;
    std::vector<std::thread> workers;
    for (int j = 0; j < options.jobs; ++j) {
        workers.emplace_back([&] {
            for (std::size_t i; (i = next.fetch_add(1)) < puzzles.size();) {
                Tally mine;
                sweepPuzzle(puzzles[i], options.every, static_cast<unsigned>(i), mine);
                const std::lock_guard<std::mutex> lock(merging);
                total.merge(mine);
                // A long sweep reports as it goes: what is done so far, in full.
                if (++done % kPuzzlesPerReport == 0 && done < puzzles.size())
                    report(total, done, puzzles.size());
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return report(total, done, puzzles.size());
}

} // namespace

int main(int argc, char** argv) { return toolsupport::runTool<Options>(argc, argv, "hint-sweep", kUsage, parse, run); }
