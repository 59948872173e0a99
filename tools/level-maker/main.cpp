// level-maker: writes the three level files. Each candidate is a puzzle with
// one solution and givens symmetric under a half turn, carved from a random
// grid, rated by the technique grader and kept by the band (medium, hard,
// expert) that it fits, unless that band is full or its rating already fills
// a third of the band (so no single technique dominates a file). Expert keeps
// tiers: 70% below 6.0, 18% from 6.0 to 7.4 and 12% at 7.5 and above. Each
// file is then ordered as a ramp with local variety: by rank plus a seeded
// random offset of up to a quarter of the file. Candidate k depends only on
// the seed and k, and candidates are taken in order of k, so one seed gives
// the same files whatever the number of threads. The files are made once and
// committed.
//
//   level-maker [--seed S] [--count N] [--jobs J] OUTDIR
//
// Exit status: 0 done, 1 a file could not be written, 2 bad usage.

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "ToolSupport.h"
#include "persistence/GameStates.h"
#include "puzzle/GradeResult.h"
#include "puzzle/LevelBand.h"
#include "puzzle/PuzzleCarver.h"
#include "puzzle/PuzzleText.h"
#include "puzzle/TechniqueGrader.h"

namespace {

constexpr const char* kUsage = "usage: level-maker [--seed S] [--count N] [--jobs J] OUTDIR";
constexpr std::uint64_t kDefaultSeed = 20240611;

struct Options {
    std::uint64_t seed = kDefaultSeed;
    std::size_t count = 1000;
    unsigned jobs = 2;
    std::string outDir;
};

struct Candidate {
    std::string text;
    GradeResult grade;
};

std::optional<std::string> parse(int argc, char** argv, Options& options)
{
    int index = 1;
    for (; index + 1 < argc && std::string_view(argv[index]).starts_with("--"); index += 2) {
        const std::string_view flag = argv[index];
        const std::string_view value = argv[index + 1];
        if (flag == "--seed") {
            const auto seed = toolsupport::numberOf<std::uint64_t>(value);
            if (!seed)
                return "--seed takes a whole number";
            options.seed = *seed;
        } else if (flag == "--count") {
            const auto count = toolsupport::numberOf<std::size_t>(value);
            if (!count || *count == 0)
                return "--count takes a positive number";
            options.count = *count;
        } else if (flag == "--jobs") {
            const auto jobs = toolsupport::numberOf<unsigned>(value);
            if (!jobs || *jobs == 0)
                return "--jobs takes a positive number";
            options.jobs = *jobs;
        } else {
            return "unknown option " + std::string(flag);
        }
    }
    if (index + 1 != argc)
        return "one OUTDIR expected";
    options.outDir = argv[index];
    return std::nullopt;
}

// Spreads candidate numbers over the carver's seed space (splitmix64).
std::uint64_t candidateSeed(std::uint64_t seed, std::uint64_t k)
{
    std::uint64_t z = seed + (k + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Candidate makeCandidate(std::uint64_t seed, std::uint64_t k)
{
    PuzzleCarver carver(candidateSeed(seed, k));
    const SudokuGrid puzzle = carver.carveSymmetric(carver.randomSolution());
    return {PuzzleText::format(puzzle), TechniqueGrader::grade(puzzle)};
}

// Candidates first .. first + n - 1, made on jobs threads.
std::vector<Candidate> makeBatch(std::uint64_t seed, std::uint64_t first, std::size_t n, unsigned jobs)
{
    std::vector<Candidate> batch(n);
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < n; i = next++)
                batch[i] = makeCandidate(seed, first + i);
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    return batch;
}

// Expert's share of a file by tier: below 6.0, 6.0 to 7.4, 7.5 and above.
std::size_t tierOf(int rating) { return rating < 60 ? 0 : rating < 75 ? 1 : 2; }

std::size_t tierLimit(std::size_t tier, std::size_t count)
{
    static constexpr std::array<std::size_t, 3> kPercent = {70, 18, 12};
    return (count * kPercent[tier] + 99) / 100;
}

// Easier first with local variety: rank / n plus a random offset in [0, 1/4).
std::vector<std::string> ramp(std::vector<Candidate> kept, std::uint64_t seed)
{
    std::stable_sort(kept.begin(), kept.end(),
        [](const Candidate& a, const Candidate& b) { return a.grade.rating < b.grade.rating; });
    std::mt19937_64 random(seed);
    std::vector<std::pair<double, std::size_t>> keys;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const double offset = static_cast<double>(random() >> 11) / 9007199254740992.0 / 4.0;
        keys.emplace_back(static_cast<double>(i) / static_cast<double>(kept.size()) + offset, i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> lines;
    for (const auto& [key, index] : keys)
        lines.push_back(kept[index].text);
    return lines;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const std::optional<std::string> problem = parse(argc, argv, options))
        return toolsupport::usageError("level-maker", *problem, kUsage);
    const auto started = std::chrono::steady_clock::now();
    const std::array<LevelBand, 3>& bands = LevelBand::all();
    std::array<std::vector<Candidate>, 3> kept;
    std::array<std::size_t, 3> expertTiers{};
    std::array<std::map<int, int>, 3> ratings;
    std::set<std::string> seen;
    std::map<std::string, int> rejected;
    std::uint64_t made = 0;
    const std::size_t batchSize = 64 * options.jobs;
    const std::size_t shareLimit = (options.count + 2) / 3;
    const auto full = [&] {
        for (const std::vector<Candidate>& lines : kept) {
            if (lines.size() < options.count)
                return false;
        }
        return true;
    };
    while (!full()) {
        for (Candidate& candidate : makeBatch(options.seed, made, batchSize, options.jobs)) {
            ++made;
            if (candidate.grade.verdict != GradeResult::Verdict::Solved) {
                ++rejected[candidate.grade.describe()];
                continue;
            }
            if (!seen.insert(candidate.text).second) {
                ++rejected["repeated"];
                continue;
            }
            bool placed = false;
            for (std::size_t b = 0; b < bands.size() && !placed; ++b) {
                const int rating = candidate.grade.rating;
                const bool expert = bands[b].modeNo == MODENO_EXPERT;
                if (!bands[b].contains(rating) || kept[b].size() >= options.count
                    || static_cast<std::size_t>(ratings[b][rating]) >= shareLimit
                    || (expert && expertTiers[tierOf(rating)] >= tierLimit(tierOf(rating), options.count)))
                    continue;
                if (expert)
                    ++expertTiers[tierOf(rating)];
                ++ratings[b][rating];
                kept[b].push_back(std::move(candidate));
                placed = true;
            }
            if (!placed)
                ++rejected["outside the bands or over their shares"];
        }
    }
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const std::string path = options.outDir + "/" + bands[b].baseName + ".txt";
        if (!writeLines(path, ramp(kept[b], options.seed + b))) {
            std::fprintf(stderr, "level-maker: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu puzzles\n", path.c_str(), kept[b].size());
        for (const auto& [rating, count] : ratings[b])
            std::printf("  %s %d\n", GradeResult::formatRating(rating).c_str(), count);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%llu candidates in %.1f s on %u threads (seed %llu)", static_cast<unsigned long long>(made), seconds,
        options.jobs, static_cast<unsigned long long>(options.seed));
    for (const auto& [reason, count] : rejected)
        std::printf("; %d %s", count, reason.c_str());
    std::printf("\n");
    return 0;
}
