#include "puzzle/ForcingChainFinder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "puzzle/ChainPropagation.h"

namespace {

using Mode = ChainPropagation::Mode;
using Depths = std::array<std::uint8_t, ChainPropagation::kPotentials>;

// At most this many conclusions of a rung, the shortest by discovery depth,
// have their reasoning counted exactly; the count re-runs their assumptions.
constexpr std::size_t kConclusionsCounted = 8;

struct Rung {
    Mode mode;
    int base;
    const char* technique;
    bool offAssumptions; // assume each candidate false too: contradictions and doubles
    int smallestCell; // cells with at least this many digits make cell chains
};

struct Run {
    int assumption = 0;
    bool contradiction = false;
    int clashOn = -1;
    int clashOff = -1;
    Depths depths{};
};

struct Conclusion {
    int target = 0; // the potential proven
    std::vector<int> runs; // runs whose reasoning proves it (all of them)
    int proxy = 0;
    bool fromContradiction = false;
};

bool changesBoard(const CandidateGrid& grid, int potential)
{
    const int cell = ChainPropagation::cellOf(potential);
    return grid.value(cell) == 0 && grid.hasCandidate(cell, ChainPropagation::digitOf(potential));
}

class RungSearch {
public:
    RungSearch(const CandidateGrid& grid, const Rung& rung)
        : grid_(grid)
        , rung_(rung)
        , propagation_(grid, rung.mode)
    {
        runIndex_.fill(-1);
    }

    std::optional<TechniqueStep> find()
    {
        runAll();
        std::vector<Conclusion> conclusions;
        addContradictions(conclusions);
        if (rung_.mode != Mode::Nishio) {
            addDoubles(conclusions);
            addCells(conclusions);
            addRegions(conclusions);
        }
        if (conclusions.empty())
            return std::nullopt;
        std::sort(conclusions.begin(), conclusions.end(),
            [](const Conclusion& a, const Conclusion& b) { return a.proxy < b.proxy; });
        conclusions.resize(std::min(conclusions.size(), kConclusionsCounted));
        int bestRating = 0;
        int bestCount = 0;
        const Conclusion* best = nullptr;
        for (const Conclusion& conclusion : conclusions) {
            const int count = reasoningLength(conclusion);
            const int rating = rung_.base + ForcingChainFinder::lengthAddition(count);
            if (!best || rating < bestRating || (rating == bestRating && count < bestCount)) {
                best = &conclusion;
                bestRating = rating;
                bestCount = count;
            }
        }
        TechniqueStep step;
        step.technique = rung_.technique;
        step.rating = bestRating;
        const TechniqueStep::Mark mark{ChainPropagation::cellOf(best->target), ChainPropagation::digitOf(best->target)};
        if (ChainPropagation::isOn(best->target))
            step.placements.push_back(mark);
        else
            step.eliminations.push_back(mark);
        return step;
    }

private:
    void runAll()
    {
        for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
            if (grid_.value(cell) != 0)
                continue;
            for (int digit = 1; digit <= 9; ++digit) {
                if (!grid_.hasCandidate(cell, digit))
                    continue;
                runFrom(ChainPropagation::potentialOf(cell, digit, true));
                if (rung_.offAssumptions)
                    runFrom(ChainPropagation::potentialOf(cell, digit, false));
            }
        }
    }

    void runFrom(int assumption)
    {
        Run run;
        run.assumption = assumption;
        run.contradiction = propagation_.run(assumption);
        run.clashOn = propagation_.clashOn();
        run.clashOff = propagation_.clashOff();
        run.depths = propagation_.depths();
        runIndex_[assumption] = static_cast<int>(runs_.size());
        runs_.push_back(run);
    }

    void addContradictions(std::vector<Conclusion>& out) const
    {
        for (std::size_t i = 0; i < runs_.size(); ++i) {
            const Run& run = runs_[i];
            if (run.contradiction) {
                out.push_back({ChainPropagation::opposite(run.assumption), {static_cast<int>(i)},
                    run.depths[run.clashOn] + run.depths[run.clashOff], true});
            }
        }
    }

    // Potentials that every run of the list reaches, none of them contradictory.
    void addCommon(const std::vector<int>& runs, std::vector<Conclusion>& out) const
    {
        for (const int index : runs) {
            if (index < 0 || runs_[index].contradiction)
                return;
        }
        for (int potential = 0; potential < ChainPropagation::kPotentials; ++potential) {
            int proxy = 0;
            bool everywhere = true;
            for (const int index : runs) {
                const std::uint8_t depth = runs_[index].depths[potential];
                everywhere = everywhere && depth != ChainPropagation::kUnreached && depth > 0;
                proxy += depth;
            }
            if (everywhere && changesBoard(grid_, potential))
                out.push_back({potential, runs, proxy, false});
        }
    }

    void addDoubles(std::vector<Conclusion>& out) const
    {
        if (!rung_.offAssumptions)
            return;
        for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
            if (grid_.value(cell) != 0 || CandidateGrid::count(grid_.candidates(cell)) < 3)
                continue;
            for (int digit = 1; digit <= 9; ++digit) {
                if (grid_.hasCandidate(cell, digit)) {
                    addCommon({runIndex_[ChainPropagation::potentialOf(cell, digit, true)],
                                  runIndex_[ChainPropagation::potentialOf(cell, digit, false)]},
                        out);
                }
            }
        }
    }

    void addCells(std::vector<Conclusion>& out) const
    {
        for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
            if (grid_.value(cell) != 0 || CandidateGrid::count(grid_.candidates(cell)) < rung_.smallestCell)
                continue;
            std::vector<int> runs;
            for (int digit = 1; digit <= 9; ++digit) {
                if (grid_.hasCandidate(cell, digit))
                    runs.push_back(runIndex_[ChainPropagation::potentialOf(cell, digit, true)]);
            }
            addCommon(runs, out);
        }
    }

    void addRegions(std::vector<Conclusion>& out) const
    {
        for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
            for (int digit = 1; digit <= 9; ++digit) {
                const std::uint16_t places = grid_.positions(unit, digit);
                if (std::popcount(places) < 2)
                    continue;
                std::vector<int> runs;
                const std::array<int, 9>& cells = BoardUnits::cellsOf(unit);
                for (int k = 0; k < 9; ++k) {
                    if ((places & (1u << k)) != 0)
                        runs.push_back(runIndex_[ChainPropagation::potentialOf(cells[k], digit, true)]);
                }
                addCommon(runs, out);
            }
        }
    }

    // Potentials behind the conclusion, summed over its runs.
    int reasoningLength(const Conclusion& conclusion)
    {
        int count = 0;
        for (const int index : conclusion.runs) {
            propagation_.run(runs_[index].assumption);
            if (conclusion.fromContradiction)
                count += propagation_.ancestorCount(runs_[index].clashOn)
                    + propagation_.ancestorCount(runs_[index].clashOff);
            else
                count += propagation_.ancestorCount(conclusion.target);
        }
        return count;
    }

    const CandidateGrid& grid_;
    const Rung& rung_;
    ChainPropagation propagation_;
    std::vector<Run> runs_;
    std::array<int, ChainPropagation::kPotentials> runIndex_{};
};

std::optional<TechniqueStep> searchRung(const CandidateGrid& grid, const Rung& rung)
{
    return RungSearch(grid, rung).find();
}

} // namespace

int ForcingChainFinder::lengthAddition(int potentials)
{
    const int length = potentials - 2;
    int ceiling = 4;
    int added = 0;
    for (bool odd = false; length > ceiling; odd = !odd) {
        ++added;
        ceiling = odd ? ceiling * 4 / 3 : ceiling * 3 / 2;
    }
    return added;
}

std::optional<TechniqueStep> ForcingChainFinder::nishio(const CandidateGrid& grid)
{
    static const Rung rung{Mode::Nishio, 75, "nishio-forcing-chain", false, 99};
    return searchRung(grid, rung);
}

std::optional<TechniqueStep> ForcingChainFinder::cellAndRegion(const CandidateGrid& grid)
{
    static const Rung rung{Mode::Static, 80, "cell-region-forcing-chain", false, 3};
    return searchRung(grid, rung);
}

std::optional<TechniqueStep> ForcingChainFinder::dynamic(const CandidateGrid& grid)
{
    static const Rung rung{Mode::Dynamic, 85, "dynamic-forcing-chain", true, 2};
    return searchRung(grid, rung);
}

std::optional<TechniqueStep> ForcingChainFinder::dynamicWithLockedSets(const CandidateGrid& grid)
{
    static const Rung rung{Mode::DynamicWithLockedSets, 90, "dynamic-forcing-chain-plus", true, 2};
    return searchRung(grid, rung);
}
