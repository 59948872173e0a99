#include "puzzle/HintExplainer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "puzzle/BoardUnits.h"
#include "puzzle/CandidateGrid.h"
#include "puzzle/HintForcingChain.h"
#include "puzzle/HintText.h"
#include "puzzle/StepCatalogue.h"
#include "puzzle/StepProof.h"
#include "puzzle/TechniqueGrader.h"

namespace {

using Entry = StepCatalogue::Entry;
using Step = HintExplanation::Step;
using Kind = HintExplanation::Kind;

// Boards whose instances a run of three steps may list, a few tens of
// microseconds each: the bound on the search's work.
constexpr int kThirdStepBoards = 60;

struct Target {
    int cell;
    int digit;
};

std::vector<int> changedCells(const TechniqueStep& step)
{
    std::vector<int> cells;
    for (const auto* marks : {&step.placements, &step.eliminations}) {
        for (const TechniqueStep::Mark& mark : *marks) {
            if (std::find(cells.begin(), cells.end(), mark.cell) == cells.end())
                cells.push_back(mark.cell);
        }
    }
    return cells;
}

Step stepOf(const Entry& entry, std::string line)
{
    return {entry.step, std::move(line), entry.pattern.cells, changedCells(entry.step)};
}

bool places(const TechniqueStep& step, Target target)
{
    return std::find(step.placements.begin(), step.placements.end(), TechniqueStep::Mark{target.cell, target.digit})
        != step.placements.end();
}

// The easiest single that puts the digit into the cell.
std::optional<Entry> singleAt(const CandidateGrid& grid, Target target)
{
    for (const Entry& entry : StepCatalogue::singles(grid)) {
        if (places(entry.step, target))
            return entry;
    }
    return std::nullopt;
}

// Whether a single puts the digit there, without listing every single.
bool isSingle(const CandidateGrid& grid, Target target)
{
    if (grid.value(target.cell) != 0 || !grid.hasCandidate(target.cell, target.digit))
        return false;
    if (grid.candidates(target.cell) == CandidateGrid::bit(target.digit))
        return true;
    const auto& units = BoardUnits::unitsOf(target.cell);
    return std::any_of(
        units.begin(), units.end(), [&](int unit) { return std::popcount(grid.positions(unit, target.digit)) == 1; });
}

CandidateGrid after(const CandidateGrid& grid, const TechniqueStep& step)
{
    CandidateGrid next = grid;
    next.apply(step);
    return next;
}

// "Hidden single: the only place for 8 in the top left box".
std::string singleSentence(const Entry& single, int digit)
{
    const std::string name = HintText::techniqueName(single.step.technique);
    const std::string number = std::to_string(digit);
    if (single.pattern.units.empty())
        return name + ": " + number + " is the only digit left here";
    const std::string unit = HintText::unitName(single.pattern.units.front());
    if (std::string_view(single.step.technique) == "full-house")
        return name + ": the last empty cell of " + unit;
    return name + ": the only place for " + number + " in " + unit;
}

// The same single as the end of a run: "so only 5 fits this cell".
std::string followSentence(const Entry& single, int digit)
{
    const std::string number = std::to_string(digit);
    if (single.pattern.units.empty())
        return "only " + number + " fits this cell";
    const std::string unit = HintText::unitName(single.pattern.units.front());
    if (std::string_view(single.step.technique) == "full-house")
        return "this is the last empty cell of " + unit;
    return unit + " has only this place for " + number;
}

// "Hidden single puts 4 in row 3, column 3", "Pointing 7s in the top left box clears 7 from ...".
std::string runLine(const Entry& entry)
{
    if (!entry.step.placements.empty())
        return HintText::techniqueName(entry.step.technique) + " " + HintText::effect(entry.step);
    return HintText::pattern(entry.step, entry.pattern) + " " + HintText::effect(entry.step);
}

HintExplanation explanationOf(Kind kind, std::vector<Step> steps)
{
    HintExplanation explanation;
    explanation.kind = kind;
    for (const Step& step : steps) {
        if (!explanation.text.empty())
            explanation.text += '\n';
        explanation.text += step.line;
    }
    explanation.steps = std::move(steps);
    return explanation;
}

HintExplanation run(const std::vector<Entry>& path, const CandidateGrid& end, Target target)
{
    const Entry single = *singleAt(end, target);
    if (path.size() == 1 && path.front().step.placements.empty())
        return explanationOf(Kind::Leaves,
            {stepOf(path.front(), HintText::pattern(path.front().step, path.front().pattern)),
                stepOf(single, "so " + followSentence(single, target.digit))});
    std::vector<Step> steps;
    for (const Entry& entry : path)
        steps.push_back(stepOf(entry, std::to_string(steps.size() + 1) + ". " + runLine(entry)));
    steps.push_back(
        stepOf(single, std::to_string(steps.size() + 1) + ". Then " + followSentence(single, target.digit)));
    return explanationOf(Kind::Leads, std::move(steps));
}

bool sameEffect(const TechniqueStep& a, const TechniqueStep& b)
{
    return a.placements == b.placements && a.eliminations == b.eliminations;
}

// The instances of the board, one per effect (the easiest that has it).
std::vector<Entry> distinctSteps(const CandidateGrid& grid)
{
    std::vector<Entry> entries;
    for (Entry& entry : StepCatalogue::all(grid)) {
        if (std::none_of(
                entries.begin(), entries.end(), [&](const Entry& kept) { return sameEffect(kept.step, entry.step); }))
            entries.push_back(std::move(entry));
    }
    return entries;
}

class RunSearch {
public:
    RunSearch(const CandidateGrid& grid, Target target, const std::atomic<bool>* cancelled)
        : grid_(grid)
        , target_(target)
        , cancelled_(cancelled)
    {
    }

    // The shortest run, the easiest first steps first; empty when none within reach.
    std::vector<Entry> shortest()
    {
        const std::vector<Entry> first = distinctSteps(grid_);
        if (auto found = lastStep(grid_, first, {}))
            return *found;
        std::vector<std::pair<Entry, std::vector<Entry>>> seconds;
        for (const Entry& one : first) {
            if (isCancelled())
                return {};
            const CandidateGrid board = after(grid_, one.step);
            std::vector<Entry> next = distinctSteps(board);
            if (auto found = lastStep(board, next, {one}))
                return *found;
            seconds.emplace_back(one, std::move(next));
        }
        int boards = 0;
        for (const auto& [one, next] : seconds) {
            const CandidateGrid board = after(grid_, one.step);
            for (const Entry& two : next) {
                if (isCancelled() || ++boards > kThirdStepBoards)
                    return {};
                const CandidateGrid third = after(board, two.step);
                if (auto found = lastStep(third, distinctSteps(third), {one, two}))
                    return *found;
            }
        }
        return {};
    }

private:
    // The path and the step after which the digit follows, if one of the entries is it.
    std::optional<std::vector<Entry>> lastStep(
        const CandidateGrid& board, const std::vector<Entry>& entries, std::vector<Entry> path) const
    {
        for (const Entry& entry : entries) {
            if (places(entry.step, target_))
                continue;
            if (isSingle(after(board, entry.step), target_)) {
                path.push_back(entry);
                return path;
            }
        }
        return std::nullopt;
    }

    bool isCancelled() const { return cancelled_ != nullptr && cancelled_->load(std::memory_order_relaxed); }

    const CandidateGrid& grid_;
    Target target_;
    const std::atomic<bool>* cancelled_;
};

// A step changes what the cell can hold: a candidate of the cell, the digit
// in a cell that shares a unit with it, or a digit placed there.
bool helps(const TechniqueStep& step, Target target)
{
    const auto touches = [&](const TechniqueStep::Mark& mark) {
        return mark.cell == target.cell || BoardUnits::sees(mark.cell, target.cell);
    };
    return std::any_of(step.placements.begin(), step.placements.end(), touches)
        || std::any_of(step.eliminations.begin(), step.eliminations.end(), [&](const TechniqueStep::Mark& mark) {
               return mark.cell == target.cell || (mark.digit == target.digit && touches(mark));
           });
}

// A step of the grader's, which the catalogue may not know: its pattern
// where the board shows one, its own cells otherwise.
Entry graderEntry(const CandidateGrid& grid, const TechniqueStep& step)
{
    for (Entry& entry : StepCatalogue::all(grid)) {
        if (std::string_view(entry.step.technique) == step.technique && sameEffect(entry.step, step))
            return entry;
    }
    if (auto pattern = StepProof::find(grid, step))
        return {step, *pattern};
    return {step, StepPattern{{}, 0, step.cells}};
}

HintExplanation notReady(const Entry& first)
{
    return explanationOf(Kind::NotReady, {stepOf(first, "This cell is not ready yet.\nFirst: " + runLine(first))});
}

std::optional<HintExplanation> beyondRuns(const CandidateGrid& grid, Target target)
{
    for (const Entry& entry : distinctSteps(grid)) {
        if (helps(entry.step, target))
            return notReady(entry);
    }
    const std::optional<TechniqueStep> next = TechniqueGrader::nextStep(grid);
    if (!next) {
        Step none{
            {}, "No simple step shows this yet:\nthe solution puts " + std::to_string(target.digit) + " here", {}, {}};
        return explanationOf(Kind::NoStep, {std::move(none)});
    }
    const Entry entry = graderEntry(grid, *next);
    const CandidateGrid end = after(grid, entry.step);
    if (places(entry.step, target) || isSingle(end, target)) {
        if (places(entry.step, target))
            return explanationOf(Kind::Places,
                {stepOf(entry,
                    HintText::pattern(entry.step, entry.pattern) + "\nputs " + std::to_string(target.digit)
                        + " here")});
        return run({entry}, end, target);
    }
    return notReady(entry);
}

bool hasClash(const CandidateGrid& grid)
{
    for (int cell = 0; cell < BoardUnits::kCells; ++cell) {
        const auto& peers = BoardUnits::peersOf(cell);
        const int value = grid.value(cell);
        if (value != 0 && std::any_of(peers.begin(), peers.end(), [&](int peer) { return grid.value(peer) == value; }))
            return true;
    }
    return false;
}

} // namespace

std::optional<HintExplanation> HintExplainer::explain(
    const SudokuGrid& board, int cell, int digit, const std::atomic<bool>* cancelled)
{
    if (cell < 0 || cell >= BoardUnits::kCells || digit < 1 || digit > 9)
        return std::nullopt;
    const CandidateGrid grid(board);
    if (grid.value(cell) != 0 || hasClash(grid) || !grid.isConsistent() || !grid.hasCandidate(cell, digit))
        return std::nullopt;
    const Target target{cell, digit};
    if (const auto single = singleAt(grid, target))
        return explanationOf(Kind::Places, {stepOf(*single, singleSentence(*single, digit))});
    const std::vector<Entry> path = RunSearch(grid, target, cancelled).shortest();
    if (cancelled != nullptr && cancelled->load())
        return std::nullopt;
    if (!path.empty()) {
        CandidateGrid end = grid;
        for (const Entry& entry : path)
            end.apply(entry.step);
        return run(path, end, target);
    }
    if (auto forced = HintForcingChain::prove(grid, cell, digit))
        return explanationOf(Kind::Places, {std::move(*forced)});
    // The grader's chains can take tens of milliseconds more.
    if (cancelled != nullptr && cancelled->load())
        return std::nullopt;
    return beyondRuns(grid, target);
}
