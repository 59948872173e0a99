#include "puzzle/HintForcingChain.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "puzzle/ChainPropagation.h"
#include "puzzle/ForcingChainFinder.h"
#include "puzzle/HintText.h"

namespace {

using Mode = ChainPropagation::Mode;
using Step = HintExplanation::Step;

// Propagations one proof may run over all rungs, each a few microseconds:
// the bound on the search's work.
constexpr int kPropagations = 1200;

struct Rung {
    Mode mode;
    int base;
    const char* technique;
};

// The grader's forcing chain rungs that can prove a digit, in its order and at its ratings.
constexpr Rung kRungs[] = {{Mode::Static, 80, "cell-region-forcing-chain"},
    {Mode::Dynamic, 85, "dynamic-forcing-chain"}, {Mode::DynamicWithLockedSets, 90, "dynamic-forcing-chain-plus"}};

struct Target {
    int cell;
    int digit;
};

// Assumptions that cannot all be false; each must end in a contradiction or
// in the digit placed in the target cell.
struct Choices {
    enum class Kind {
        OtherDigits, // the target cell's other digits
        OtherPlaces, // the digit's other places in unit
        Cell, // every digit of cell
        Region, // every place of digit in unit
    };
    Kind kind;
    int cell;
    int digit;
    int unit;
    std::vector<int> potentials;
};

// The target cell's other digits, as potentials that set (on) or strike them.
std::vector<int> otherDigits(const CandidateGrid& grid, Target target, bool on)
{
    std::vector<int> potentials;
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit != target.digit && grid.hasCandidate(target.cell, digit))
            potentials.push_back(ChainPropagation::potentialOf(target.cell, digit, on));
    }
    return potentials;
}

// The target digit's other places in unit, likewise.
std::vector<int> otherPlaces(const CandidateGrid& grid, Target target, int unit, bool on)
{
    std::vector<int> potentials;
    for (const int cell : BoardUnits::cellsOf(unit)) {
        if (cell != target.cell && grid.hasCandidate(cell, target.digit))
            potentials.push_back(ChainPropagation::potentialOf(cell, target.digit, on));
    }
    return potentials;
}

void fewestFirst(std::vector<Choices>& sets)
{
    std::stable_sort(sets.begin(), sets.end(),
        [](const Choices& a, const Choices& b) { return a.potentials.size() < b.potentials.size(); });
}

std::vector<Choices> ownChoices(const CandidateGrid& grid, Target target)
{
    using Kind = Choices::Kind;
    std::vector<Choices> sets(
        1, Choices{Kind::OtherDigits, target.cell, target.digit, -1, otherDigits(grid, target, true)});
    for (const int unit : BoardUnits::unitsOf(target.cell))
        sets.push_back(
            Choices{Kind::OtherPlaces, target.cell, target.digit, unit, otherPlaces(grid, target, unit, true)});
    std::erase_if(sets, [](const Choices& set) { return set.potentials.empty(); });
    fewestFirst(sets);
    return sets;
}

bool inUnit(int unit, int cell) { return BoardUnits::indexIn(unit, cell) >= 0; }

std::vector<Choices> choicesElsewhere(const CandidateGrid& grid, Target target)
{
    using Kind = Choices::Kind;
    std::vector<Choices> sets;
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        if (cell == target.cell || grid.value(cell) != 0)
            continue;
        Choices every{Kind::Cell, cell, 0, -1, {}};
        for (int digit = 1; digit <= 9; ++digit) {
            if (grid.hasCandidate(cell, digit))
                every.potentials.push_back(ChainPropagation::potentialOf(cell, digit, true));
        }
        sets.push_back(std::move(every));
    }
    for (int unit = 0; unit < BoardUnits::kUnits; ++unit) {
        for (int digit = 1; digit <= 9; ++digit) {
            const std::uint16_t places = grid.positions(unit, digit);
            if (std::popcount(places) < 2 || (digit == target.digit && inUnit(unit, target.cell)))
                continue;
            Choices region{Kind::Region, -1, digit, unit, {}};
            for (int k = 0; k < 9; ++k) {
                if ((places & (1u << k)) != 0)
                    region.potentials.push_back(
                        ChainPropagation::potentialOf(BoardUnits::cellsOf(unit)[k], digit, true));
            }
            sets.push_back(std::move(region));
        }
    }
    fewestFirst(sets);
    return sets;
}

class RungProof {
public:
    RungProof(const CandidateGrid& grid, Target target, Mode mode, int& budget)
        : grid_(grid)
        , target_(target)
        , propagation_(grid, mode)
        , budget_(budget)
    {
        outcomes_.fill(Outcome::Unknown);
    }

    // The potentials behind every choice's end, or nothing when one choice
    // leads nowhere. Contradictions only, or the digit placed as well: those
    // choices are many, and their runs count against the budget.
    std::optional<std::vector<int>> reasoning(const Choices& choices, bool placementCounts)
    {
        for (const int choice : choices.potentials) {
            const Outcome outcome = outcomeOf(choice, placementCounts);
            if (outcome == Outcome::Open || (outcome == Outcome::Places && !placementCounts))
                return std::nullopt;
        }
        std::vector<int> behind;
        for (const int choice : choices.potentials) {
            // Run again for the reasoning; the budget counted it once.
            propagation_.run(choice);
            for (const int end : ends()) {
                const std::vector<int> found = propagation_.ancestors(end);
                behind.insert(behind.end(), found.begin(), found.end());
            }
        }
        return behind;
    }

    bool exhausted() const { return budget_ <= 0; }

private:
    enum class Outcome : std::uint8_t { Unknown, Clash, Places, Open };

    Outcome outcomeOf(int choice, bool counted)
    {
        if (outcomes_[choice] == Outcome::Unknown) {
            if (counted && budget_ <= 0)
                return Outcome::Open;
            budget_ -= counted ? 1 : 0;
            if (propagation_.run(choice))
                outcomes_[choice] = Outcome::Clash;
            else
                outcomes_[choice] = ends().empty() ? Outcome::Open : Outcome::Places;
        }
        return outcomes_[choice];
    }

    // What the last run ended on: its contradiction, or the potentials that
    // put the digit into the target cell (the digit itself, every other
    // digit of the cell struck, or every other place of it in a unit).
    std::vector<int> ends() const
    {
        if (propagation_.clashOn() >= 0)
            return {propagation_.clashOn(), propagation_.clashOff()};
        const int placed = ChainPropagation::potentialOf(target_.cell, target_.digit, true);
        if (propagation_.reached(placed))
            return {placed};
        std::vector<int> struck;
        if (allStruck(otherDigits(grid_, target_, false), struck))
            return struck;
        for (const int unit : BoardUnits::unitsOf(target_.cell)) {
            if (allStruck(otherPlaces(grid_, target_, unit, false), struck))
                return struck;
        }
        return {};
    }

    bool allStruck(const std::vector<int>& potentials, std::vector<int>& struck) const
    {
        struck = potentials;
        return std::all_of(potentials.begin(), potentials.end(), [&](int p) { return propagation_.reached(p); });
    }

    const CandidateGrid& grid_;
    Target target_;
    ChainPropagation propagation_;
    int& budget_;
    std::array<Outcome, ChainPropagation::kPotentials> outcomes_{};
};

std::string leadsLine(const std::string& choices, Target target)
{
    return "Forcing chain: " + choices + " leads,\nthrough the lit cells, to " + std::to_string(target.digit) + " here";
}

std::string lineOf(const CandidateGrid& grid, const Choices& choices, Target target)
{
    using Kind = Choices::Kind;
    const std::string digit = std::to_string(choices.digit);
    const bool two = choices.potentials.size() == 2;
    switch (choices.kind) {
    case Kind::OtherDigits:
        return "Forcing chain: any other digit here leads,\nthrough the lit cells, to a contradiction";
    case Kind::OtherPlaces:
        return "Forcing chain: " + digit + " anywhere else in " + HintText::unitName(choices.unit)
            + " leads,\nthrough the lit cells, to a contradiction";
    case Kind::Region:
        return leadsLine(
            digit + (two ? " in either place of " : " anywhere in ") + HintText::unitName(choices.unit), target);
    case Kind::Cell:
        break;
    }
    if (!two)
        return leadsLine("any digit in " + HintText::cellName(choices.cell), target);
    const std::uint16_t digits = grid.candidates(choices.cell);
    const int low = CandidateGrid::firstDigit(digits);
    const int high = CandidateGrid::firstDigit(static_cast<std::uint16_t>(digits & (digits - 1)));
    return leadsLine(
        "either " + std::to_string(low) + " or " + std::to_string(high) + " in " + HintText::cellName(choices.cell),
        target);
}

Step stepOf(
    const CandidateGrid& grid, const Rung& rung, const Choices& choices, const std::vector<int>& behind, Target target)
{
    std::vector<int> cells;
    for (const int potential : behind) {
        const int cell = ChainPropagation::cellOf(potential);
        if (cell != target.cell && std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(cell);
    }
    TechniqueStep step{rung.technique, rung.base + ForcingChainFinder::lengthAddition(static_cast<int>(behind.size())),
        {{target.cell, target.digit}}, {}, cells};
    return Step{std::move(step), lineOf(grid, choices, target), cells, {target.cell}};
}

} // namespace

std::optional<HintExplanation::Step> HintForcingChain::prove(const CandidateGrid& grid, int cell, int digit)
{
    const Target target{cell, digit};
    const std::vector<Choices> own = ownChoices(grid, target);
    const std::vector<Choices> elsewhere = choicesElsewhere(grid, target);
    int budget = kPropagations;
    std::vector<RungProof> rungs;
    rungs.reserve(std::size(kRungs));
    for (const Rung& rung : kRungs)
        rungs.emplace_back(grid, target, rung.mode, budget);
    for (std::size_t k = 0; k < rungs.size(); ++k) {
        for (const Choices& choices : own) {
            if (const auto behind = rungs[k].reasoning(choices, false))
                return stepOf(grid, kRungs[k], choices, *behind, target);
        }
    }
    for (std::size_t k = 0; k < rungs.size(); ++k) {
        for (const Choices& choices : elsewhere) {
            if (rungs[k].exhausted())
                return std::nullopt;
            if (const auto behind = rungs[k].reasoning(choices, true))
                return stepOf(grid, kRungs[k], choices, *behind, target);
        }
    }
    return std::nullopt;
}
